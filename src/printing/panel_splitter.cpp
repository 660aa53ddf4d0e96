#include "printing/panel_splitter.hpp"

#include <algorithm>
#include <cstdint>

namespace fv {

LineGroups GroupLines(const ReportPage& page)
{
    LineGroups groups;
    bool previousBlank = true;
    for (std::size_t i = 0; i < page.LineCount(); ++i) {
        if (IsBlankLine(page.Line(i))) {
            previousBlank = true;
            continue;
        }
        if (previousBlank) {
            groups.emplace_back();
            previousBlank = false;
        }
        groups.back().push_back(i);
    }
    return groups;
}

int PanelCount(std::size_t lineCount, int capacity)
{
    if (lineCount == 0 || capacity <= 0)
        return 1;
    std::size_t panels = (lineCount - 1) / static_cast<std::size_t>(capacity) + 1;
    return static_cast<int>(std::min<std::size_t>(panels, 4));
}

namespace {

// Heights of any run of groups from prefix sums of the group sizes.
class RunHeights {
public:
    explicit RunHeights(std::span<const int> sizes) : prefix_(sizes.size() + 1, 0)
    {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            prefix_[i + 1] = prefix_[i] + sizes[i];
    }
    // Groups [first, end): their lines plus one separator between each two.
    std::int64_t Height(std::size_t first, std::size_t end) const
    {
        return prefix_[end] - prefix_[first] + static_cast<std::int64_t>(end - first) - 1;
    }

private:
    std::vector<std::int64_t> prefix_;
};

}  // namespace

PanelSplit SplitPanels(std::span<const int> groupSizes, int panelCount)
{
    const std::size_t n = groupSizes.size();
    const std::size_t panels = std::min<std::size_t>(static_cast<std::size_t>(std::clamp(panelCount, 1, 4)), n);
    PanelSplit split;
    if (panels == 0)
        return split;
    RunHeights runs(groupSizes);

    // cuts[k] is the first group of panel k; cuts[0] is always 0. Candidates
    // are visited in lexicographic order of the cuts and a later one replaces
    // the best only when its product is strictly larger, so earlier cuts win
    // ties. Within a page (480 lines at most) every product stays below 2^31;
    // 64-bit arithmetic keeps the comparison sound for any input.
    std::vector<std::size_t> best(panels, 0);
    std::int64_t bestProduct = -1;
    auto consider = [&](std::size_t c2, std::size_t c3, std::size_t c4) {
        std::size_t cuts[5] = {0, c2, c3, c4, n};
        std::int64_t product = 1;
        for (std::size_t p = 0; p < panels; ++p) {
            std::size_t end = p + 1 < panels ? cuts[p + 1] : n;
            product *= runs.Height(cuts[p], end);
        }
        if (product > bestProduct) {
            bestProduct = product;
            for (std::size_t p = 1; p < panels; ++p)
                best[p] = cuts[p];
        }
    };
    switch (panels) {
    case 1:
        consider(0, 0, 0);
        break;
    case 2:
        for (std::size_t c2 = 1; c2 < n; ++c2)
            consider(c2, 0, 0);
        break;
    case 3:
        for (std::size_t c2 = 1; c2 + 1 < n; ++c2)
            for (std::size_t c3 = c2 + 1; c3 < n; ++c3)
                consider(c2, c3, 0);
        break;
    default:
        // The innermost loop is the hot one: the first two heights are
        // multiplied once per (c2, c3).
        for (std::size_t c2 = 1; c2 + 2 < n; ++c2) {
            const std::int64_t h1 = runs.Height(0, c2);
            for (std::size_t c3 = c2 + 1; c3 + 1 < n; ++c3) {
                const std::int64_t h12 = h1 * runs.Height(c2, c3);
                for (std::size_t c4 = c3 + 1; c4 < n; ++c4) {
                    std::int64_t product = h12 * runs.Height(c3, c4) * runs.Height(c4, n);
                    if (product > bestProduct) {
                        bestProduct = product;
                        best[1] = c2;
                        best[2] = c3;
                        best[3] = c4;
                    }
                }
            }
        }
        break;
    }

    split.firstGroup = best;
    for (std::size_t p = 0; p < panels; ++p)
        split.height.push_back(static_cast<int>(runs.Height(best[p], split.EndGroup(p, n))));
    return split;
}

PanelSplit SplitPanels(const LineGroups& groups, int panelCount)
{
    std::vector<int> sizes;
    sizes.reserve(groups.size());
    for (const LineGroup& group : groups)
        sizes.push_back(static_cast<int>(group.size()));
    return SplitPanels(std::span<const int>(sizes), panelCount);
}

std::vector<std::string_view> PanelRows(const ReportPage& page, const LineGroups& groups,
                                        const PanelSplit& split, std::size_t p)
{
    std::vector<std::string_view> rows;
    std::size_t end = split.EndGroup(p, groups.size());
    for (std::size_t g = split.firstGroup[p]; g < end; ++g) {
        if (g > split.firstGroup[p])
            rows.emplace_back();
        for (std::size_t line : groups[g])
            rows.push_back(page.Line(line));
    }
    return rows;
}

std::int32_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator)
{
    std::int64_t q = numerator / denominator;
    std::int64_t twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && q % 2 != 0))
        ++q;
    return static_cast<std::int32_t>(q);
}

}  // namespace fv
