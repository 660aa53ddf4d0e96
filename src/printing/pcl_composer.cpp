#include "printing/pcl_composer.hpp"

#include "platform/core/files.hpp"
#include "printing/page_reader.hpp"
#include "printing/panel_splitter.hpp"
#include "printing/pcl_commands.hpp"
#include "printing/print_modes.hpp"
#include "state/folder_tree.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace fv {

namespace {

// The font every mode uses: Line Printer (typeface 0), upright, stroke weight 2.
constexpr std::uint8_t kTypeface = 0;
constexpr std::int8_t kWeight = 2;
constexpr std::uint8_t kStyle = 0;
constexpr std::uint8_t kPc8 = 10;  // symbol set 10U, code page 437
constexpr std::uint8_t kLegalPaper = 3;
constexpr std::uint8_t kLongEdgeDuplex = 1;

// The step between rows spreads a panel over the page's text height: 7200
// decipoints in portrait (x 1.3 on legal paper, rounded again), 5400 in
// landscape. Rows are never placed further apart than kMaxRowStep (120
// decipoints, six rows to the inch).
std::int32_t PortraitStep(int panelHeight, bool legal)
{
    std::int32_t step = RoundedQuotient(7200, panelHeight);
    if (legal)
        step = RoundedQuotient(std::int64_t{step} * 13, 10);
    return step;
}

std::int32_t LandscapeStep(int panelHeight)
{
    return RoundedQuotient(5400, panelHeight);
}

class PageWriter {
public:
    PageWriter(PclChannel& out, const PclLayout& layout, bool legal, bool duplex)
        : out_(out), layout_(layout), legal_(legal), pageStart_(PageStartBytes(layout, legal, duplex)),
          pageEnd_(PclResetBytes())
    {
    }

    void WritePage(const ReportPage& page, int panelCount)
    {
        GroupLines(page, groups_);
        SplitPanels(groups_.size, panelCount, split_, prefix_);
        // A page of blank lines only has no panel and prints nothing at all.
        if (split_.PanelTotal() == 0)
            return;
        out_.PclWrite(pageStart_);
        if (layout_.landscape)
            WriteLandscape(page);
        else
            WritePortrait(page);
        out_.PclWrite(pageEnd_);
    }

private:
    // What every page begins with, built once for the whole composition: a
    // reset, the orientation, in portrait the duplex command when asked for,
    // the paper size on legal paper, then the font and symbol set. (The duplex
    // command is never sent in landscape.)
    static std::string PageStartBytes(const PclLayout& layout, bool legal, bool duplex)
    {
        std::string bytes = PclResetBytes() + PclOrientationBytes(layout.landscape ? 1 : 0);
        if (duplex && !layout.landscape)
            bytes += PclDuplexBytes(kLongEdgeDuplex);
        if (legal)
            bytes += PclPaperSizeBytes(kLegalPaper);
        return bytes + PclFontBytes(kTypeface, kWeight, kStyle, layout.pitch, layout.height) +
               PclSymbolSetBytes(kPc8);
    }

    std::int32_t LeftX() const { return legal_ ? layout_.legalLeftX : layout_.leftX; }

    void WritePanel(const ReportPage& page, std::size_t p, std::int32_t x, std::int32_t step)
    {
        // A separator row is its position alone. The stream holds no
        // command but the composer's own: report bytes a printer would act
        // on print as blanks.
        const bool controls = page.HoldsControlBytes();
        PlacePanelRows(page, groups_, split_, p, kFirstRowY, step, [&](std::int32_t y, std::string_view row) {
            out_.PclRowAt(x, y, controls ? PclTextOnly(row, scratch_) : row);
        });
    }

    void WritePortrait(const ReportPage& page)
    {
        for (std::size_t p = 0; p < split_.PanelTotal(); ++p) {
            WritePanel(page, p, LeftX(), PortraitStep(split_.height[p], legal_));
            out_.PclWrite(std::string_view(&kPclFormFeed, 1));
        }
    }

    // Two panels side by side on a sheet: panels 1 and 2 on the first sheet,
    // 3 and 4 on the second.
    void WriteLandscape(const ReportPage& page)
    {
        const std::int32_t leftX = LeftX();
        const std::int32_t rightX = legal_ ? layout_.legalRightX : layout_.rightX;
        const std::size_t panels = split_.PanelTotal();
        for (std::size_t sheetFirst = 0; sheetFirst < panels; sheetFirst += 2) {
            WritePanel(page, sheetFirst, leftX, LandscapeStep(split_.height[sheetFirst]));
            if (sheetFirst + 1 < panels)
                WritePanel(page, sheetFirst + 1, rightX, LandscapeStep(split_.height[sheetFirst + 1]));
            out_.PclWrite(std::string_view(&kPclFormFeed, 1));
        }
    }

    PclChannel& out_;
    const PclLayout& layout_;
    bool legal_;
    const std::string pageStart_;
    const std::string pageEnd_;
    // Reused from page to page.
    PageGroups groups_;
    PanelSplit split_;
    std::vector<std::int64_t> prefix_;
    std::string scratch_;
};

}  // namespace

void ComposePCL(const std::string& baseFolder, std::string_view fileName, char letter, bool legal, bool duplex,
                Progress& progress)
{
    if (const PclLayout* layout = PclLayoutOf(letter))
        ComposePCL(baseFolder, fileName, *layout, legal, duplex, progress);
}

void ComposePCL(const std::string& baseFolder, std::string_view fileName, const PclLayout& layout, bool legal,
                bool duplex, Progress& progress)
{
    const int capacity = legal && !layout.landscape ? layout.legalCapacity : layout.capacity;

    const std::string inputPath = PrintFilePath(baseFolder, fileName);
    const std::string outputPath = CaselessPath(baseFolder, kPclOutputFile);

    ReportStream input(inputPath);
    PclChannel out;
    out.PclOpen(outputPath);
    ReportPage page;
    PageWriter writer(out, layout, legal, duplex);
    progress.Begin({"Composing", input.Size()});
    while (!input.AtEnd()) {
        ReadReportPage(input, PageVariant::Pcl, page);
        progress.Advance(input.Offset());
        if (page.LineCount() == 0)
            continue;
        writer.WritePage(page, PanelCount(page.LineCount(), capacity));
    }
    out.PclClose();
}

std::uint64_t CountPclComposedSheets(const std::string& baseFolder, std::string_view fileName, const PclLayout& layout,
                                     bool legal)
{
    const int capacity = legal && !layout.landscape ? layout.legalCapacity : layout.capacity;
    ReportStream input(PrintFilePath(baseFolder, fileName));
    ReportPage page;
    PageGroups groups;
    PanelSplit split;
    std::vector<std::int64_t> prefix;
    std::uint64_t sheets = 0;
    while (!input.AtEnd()) {
        ReadReportPage(input, PageVariant::Pcl, page);
        if (page.LineCount() == 0)
            continue;
        GroupLines(page, groups);
        SplitPanels(groups.size, PanelCount(page.LineCount(), capacity), split, prefix);
        // A form feed after each panel in portrait, after each pair in landscape.
        const std::size_t panels = split.PanelTotal();
        sheets += layout.landscape ? (panels + 1) / 2 : panels;
    }
    return sheets;
}

}  // namespace fv
