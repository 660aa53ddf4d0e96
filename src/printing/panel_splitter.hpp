#pragma once
// Line groups and panels of a report page. A line group is a run of non-blank
// lines and is never divided; a panel is one printed column of whole groups,
// with one separator row between each two consecutive groups. A page is cut
// into one to four panels so that the panels come out as even as possible.
#include "printing/page_reader.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fv {

// The line numbers (counted from 0, in page order) of one group.
using LineGroup = std::vector<std::size_t>;
// The groups of a page in order; as many groups, and as many lines in a
// group, as the page holds.
using LineGroups = std::vector<LineGroup>;

// Builds the groups of a page: every run of non-blank lines is one group;
// leading, trailing and repeated blank lines belong to none.
LineGroups GroupLines(const ReportPage& page);

// The number of panels, 1 to 4, for a page of lineCount lines (at least 1,
// blank lines included) with panels of `capacity` lines.
int PanelCount(std::size_t lineCount, int capacity);

// Where each panel starts and how many rows it prints.
struct PanelSplit {
    std::vector<std::size_t> firstGroup;  // per panel, counted from 0
    std::vector<int> height;              // per panel: lines + separators
    std::size_t PanelTotal() const { return height.size(); }
    // One past the last group of panel p.
    std::size_t EndGroup(std::size_t p, std::size_t groupCount) const
    {
        return p + 1 < firstGroup.size() ? firstGroup[p + 1] : groupCount;
    }
};

// Cuts groups of the given sizes into panelCount panels. Every choice of cuts
// is tried; the one whose product of panel heights is largest wins, and on a
// tie the candidate whose cuts come first (earlier cuts) is kept.
//
// A page with fewer groups than its panel count is cut into as many panels as
// it has groups (one group each); a page with no group at all gets no panel,
// and the composers print nothing for it.
PanelSplit SplitPanels(std::span<const int> groupSizes, int panelCount);
PanelSplit SplitPanels(const LineGroups& groups, int panelCount);

// The rows of panel p, top to bottom: each group's lines in order, with an
// empty row (a separator) between two consecutive groups.
std::vector<std::string_view> PanelRows(const ReportPage& page, const LineGroups& groups,
                                        const PanelSplit& split, std::size_t p);

// ---- Placing the rows of a panel, the same for both composers.

// Every panel's first row stands 90 decipoints below the top of the page.
inline constexpr std::int32_t kFirstRowY = 90;
// Rows are never placed further apart than 120 units of the composer's page
// (decipoints on the PCL page, device units on the driver's canvas).
inline constexpr std::int32_t kMaxRowStep = 120;

// numerator / denominator (both positive) to the nearest integer, halves to
// the even neighbour: the step between a panel's rows is a text height so
// divided by the panel's height.
std::int32_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator);

// Places the rows of panel p one under the other: put(y, row) for each row,
// the first at y and every next one the smaller of step and kMaxRowStep
// further down. A separator row is an empty row.
template <class Put>
void PlacePanelRows(const ReportPage& page, const LineGroups& groups, const PanelSplit& split, std::size_t p,
                    std::int32_t y, std::int32_t step, Put put)
{
    const std::int32_t advance = std::min(step, kMaxRowStep);
    for (std::string_view row : PanelRows(page, groups, split, p)) {
        put(y, row);
        y += advance;
    }
}

}  // namespace fv
