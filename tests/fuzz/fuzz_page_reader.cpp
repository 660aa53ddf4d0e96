// The page reader with grouping and panel split, both variants, on any print
// file: pages keep their limits, the groups are the runs of non-blank lines,
// and the panels hold every group once, in order.
#include "fuzz_support.hpp"
#include "printing/page_reader.hpp"
#include "printing/panel_splitter.hpp"

using namespace fv;

namespace {

// Checks one page in dependency order: size limits first, then the groups, then the panels built
// from those groups. The first failed check aborts the process.
void CheckPage(const ReportPage& page, int capacity)
{
    FV_FUZZ_CHECK(page.LineCount() <= kReportPageMax);
    for (std::size_t i = 0; i < page.LineCount(); ++i)
        FV_FUZZ_CHECK(page.Line(i).size() <= kReportLineMax);
    LineGroups groups = GroupLines(page);
    std::size_t next = 0;
    for (const LineGroup& group : groups) {
        FV_FUZZ_CHECK(!group.empty());
        FV_FUZZ_CHECK(group.front() >= next);
        // Together with the check after the group, this makes each group a maximal run: a blank
        // line or the page edge lies on both sides.
        if (group.front() > 0)
            FV_FUZZ_CHECK(group.front() == next || IsBlankLine(page.Line(group.front() - 1)));
        for (std::size_t k = 0; k < group.size(); ++k) {
            FV_FUZZ_CHECK(group[k] == group.front() + k);
            FV_FUZZ_CHECK(!IsBlankLine(page.Line(group[k])));
        }
        next = group.back() + 1;
        FV_FUZZ_CHECK(next == page.LineCount() || IsBlankLine(page.Line(next)));
    }
    // A page without lines is counted as one line, so the panel count is still asked for and must
    // be 1 to 4.
    int count = PanelCount(page.LineCount() == 0 ? 1 : page.LineCount(), capacity);
    FV_FUZZ_CHECK(count >= 1 && count <= 4);
    PanelSplit split = SplitPanels(groups, count);
    // A page of blank lines has no groups and must give no panels; returning here also keeps
    // firstGroup[0] below from being read when empty.
    if (groups.empty()) {
        FV_FUZZ_CHECK(split.PanelTotal() == 0);
        return;
    }
    FV_FUZZ_CHECK(split.PanelTotal() >= 1 && split.PanelTotal() <= static_cast<std::size_t>(count));
    FV_FUZZ_CHECK(split.firstGroup.size() == split.PanelTotal() && split.firstGroup[0] == 0);
    std::size_t rowsSeen = 0;
    for (std::size_t p = 0; p < split.PanelTotal(); ++p) {
        std::size_t end = split.EndGroup(p, groups.size());
        // The strict comparison rules out a panel without groups.
        FV_FUZZ_CHECK(split.firstGroup[p] < end && end <= groups.size());
        std::vector<std::string_view> rows = PanelRows(page, groups, split, p);
        FV_FUZZ_CHECK(rows.size() == static_cast<std::size_t>(split.height[p]));
        rowsSeen += rows.size();
    }
    std::size_t lines = 0;
    for (const LineGroup& group : groups)
        lines += group.size();
    // Each panel has one extra row between neighbouring groups, none at its ends. Groups of 3, 2
    // and 4 lines in two panels give 9 + 3 - 2 = 10 rows.
    FV_FUZZ_CHECK(rowsSeen == lines + groups.size() - split.PanelTotal());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the capacity, so an empty input has none, and size - 1 would wrap.
    if (size == 0)
        return 0;
    const std::string& base = fuzz::Base();
    // Ranges from 1 to 160: byte 159 gives 160, byte 160 gives 1 again.
    int capacity = 1 + data[0] % 160;
    fuzz::WriteBytes(base + "Furlview.PRN", fuzz::AsText(data + 1, size - 1));
    for (PageVariant variant : {PageVariant::Pcl, PageVariant::Driver}) {
        // Each variant opens the file anew, since the loop below reads its stream to the end.
        ReportStream stream(base + "Furlview.PRN");
        ReportPage page;
        int pages = 0;
        while (!stream.AtEnd()) {
            ReadReportPage(stream, variant, page);
            CheckPage(page, capacity);
            // Bounds the loop, so a reader that stops advancing fails here instead of running
            // forever.
            FV_FUZZ_CHECK(++pages <= static_cast<int>(size) + 1);
            // Only the Driver variant must give 7-bit text. The bytes are taken as unsigned char
            // because a signed high byte would be negative and pass.
            if (variant == PageVariant::Driver)
                for (std::size_t i = 0; i < page.LineCount(); ++i)
                    for (unsigned char b : page.Line(i))
                        FV_FUZZ_CHECK(b < 0x80);
        }
    }
    return 0;
}
