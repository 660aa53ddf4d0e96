#include "printing/pcl_composer.hpp"

#include "platform/core/files.hpp"
#include "printing/page_reader.hpp"
#include "printing/panel_splitter.hpp"
#include "printing/pcl_commands.hpp"
#include "state/folder_tree.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace fv {

namespace {

constexpr char kFormFeed = '\x0C';

// The font every mode uses: Line Printer (typeface 0), upright, stroke weight 2.
constexpr std::uint8_t kTypeface = 0;
constexpr std::int8_t kWeight = 2;
constexpr std::uint8_t kStyle = 0;
constexpr std::uint8_t kPc8 = 10;  // symbol set 10U, code page 437
constexpr std::uint8_t kLegalPaper = 3;
constexpr std::uint8_t kLongEdgeDuplex = 1;

struct Layout {
    bool landscape;
    double pitch;
    double height;
    std::int32_t portraitX;  // the one column of a portrait page
    int capacity;
    int legalCapacity;
};

constexpr Layout kLayoutH{false, 16.67, 8.5, 1080, 120, 156};
constexpr Layout kLayoutJ{false, 12, 10, 540, 90, 117};
constexpr Layout kLayoutG{true, 16.67, 8.5, 0, 90, 90};

// The reserved letter 'I' prints exactly as 'J': same font, column and panel
// capacities (90, 117 on legal paper), so a page never splits one way and
// prints another.
std::optional<Layout> LayoutFor(char letter)
{
    switch (letter) {
    case 'G': return kLayoutG;
    case 'H': return kLayoutH;
    case 'I':
    case 'J': return kLayoutJ;
    default: return std::nullopt;
    }
}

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
    PageWriter(PclChannel& out, const Layout& layout, bool legal, bool duplex)
        : out_(out), layout_(layout), legal_(legal), duplex_(duplex)
    {
    }

    void WritePage(const ReportPage& page, int panelCount)
    {
        LineGroups groups = GroupLines(page);
        PanelSplit split = SplitPanels(groups, panelCount);
        // A page of blank lines only has no panel and prints nothing at all.
        if (split.PanelTotal() == 0)
            return;
        if (layout_.landscape)
            WriteLandscape(page, groups, split);
        else
            WritePortrait(page, groups, split);
    }

private:
    void SetUp()
    {
        out_.PclFont(kTypeface, kWeight, kStyle, layout_.pitch, layout_.height);
        out_.PclSymbolSet(kPc8);
    }

    void WritePanel(const ReportPage& page, const LineGroups& groups, const PanelSplit& split, std::size_t p,
                    std::int32_t x, std::int32_t step)
    {
        PlacePanelRows(page, groups, split, p, kFirstRowY, step, [&](std::int32_t y, std::string_view row) {
            out_.PclCursor(x, y, true, false);
            out_.PclWrite(row);  // a separator row is its position alone
        });
    }

    void WritePortrait(const ReportPage& page, const LineGroups& groups, const PanelSplit& split)
    {
        out_.PclReset();
        out_.PclOrientation(0);
        if (duplex_)
            out_.PclDuplex(kLongEdgeDuplex);
        if (legal_)
            out_.PclPaperSize(kLegalPaper);
        SetUp();
        for (std::size_t p = 0; p < split.PanelTotal(); ++p) {
            WritePanel(page, groups, split, p, layout_.portraitX, PortraitStep(split.height[p], legal_));
            out_.PclWrite(std::string_view(&kFormFeed, 1));
        }
        out_.PclReset();
    }

    // Two panels side by side on a sheet: panels 1 and 2 on the first sheet,
    // 3 and 4 on the second. The duplex command is never sent in landscape.
    void WriteLandscape(const ReportPage& page, const LineGroups& groups, const PanelSplit& split)
    {
        std::int32_t leftX = 180, rightX = 4050;
        out_.PclReset();
        out_.PclOrientation(1);
        if (legal_) {
            out_.PclPaperSize(kLegalPaper);
            leftX = 720;
            rightX = 5670;
        }
        SetUp();
        const std::size_t panels = split.PanelTotal();
        for (std::size_t sheetFirst = 0; sheetFirst < panels; sheetFirst += 2) {
            WritePanel(page, groups, split, sheetFirst, leftX, LandscapeStep(split.height[sheetFirst]));
            if (sheetFirst + 1 < panels)
                WritePanel(page, groups, split, sheetFirst + 1, rightX, LandscapeStep(split.height[sheetFirst + 1]));
            out_.PclWrite(std::string_view(&kFormFeed, 1));
        }
        out_.PclReset();
    }

    PclChannel& out_;
    const Layout& layout_;
    bool legal_;
    bool duplex_;
};

}  // namespace

void ComposePCL(const std::string& baseFolder, std::string_view fileName, char letter, bool legal, bool duplex)
{
    std::optional<Layout> layout = LayoutFor(letter);
    if (!layout)
        return;
    const int capacity = legal && !layout->landscape ? layout->legalCapacity : layout->capacity;

    const std::string inputPath = PrintFilePath(baseFolder, fileName);
    const std::string outputPath = CaselessPath(baseFolder, kPclOutputFile);

    ReportStream input(inputPath);
    PclChannel out;
    out.PclOpen(outputPath);
    ReportPage page;
    PageWriter writer(out, *layout, legal, duplex);
    while (!input.AtEnd()) {
        ReadReportPage(input, PageVariant::Pcl, page);
        if (page.LineCount() == 0)
            continue;
        writer.WritePage(page, PanelCount(page.LineCount(), capacity));
    }
    out.PclClose();
}

}  // namespace fv
