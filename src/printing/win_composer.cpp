#include "printing/win_composer.hpp"

#include "printing/page_reader.hpp"
#include "printing/panel_splitter.hpp"
#include "printing/print_modes.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace fv {

namespace {

constexpr const char* kFontFace = "Courier New";

// A scaled page side, truncated and held as a 16-bit unsigned number. A side
// beyond 16 bits (a page of more than about 68,000 device units) is held at
// the largest such number instead of wrapping round to a tiny one, which would
// crowd the whole page into its top left corner.
std::uint16_t ScaledSide(int deviceSide, int numerator, int denominator)
{
    const std::int64_t scaled = std::int64_t{std::max(deviceSide, 0)} * numerator / denominator;
    return static_cast<std::uint16_t>(std::min<std::int64_t>(scaled, std::numeric_limits<std::uint16_t>::max()));
}

// Long paper (legal and longer): the page's longer side more than 35/24 of
// its shorter one. Letter paper is about 1.29 to 1.33, legal 1.65 to 1.7.
bool IsLongPaper(int width, int height)
{
    const double longer = std::max(width, height), shorter = std::min(width, height);
    return longer / shorter > 35.0 / 24.0;
}

// Draws the report pages of one job. The virtual page is scaled onto the
// printable area once per job: a portrait page keeps 15/16 of the width and
// 20/21 of the height, a landscape page 20/21 of the width and 15/16 of the
// height.
class PageDrawer {
public:
    PageDrawer(Canvas& canvas, const DriverLayout& layout) : canvas_(canvas), layout_(layout)
    {
        const bool portrait = layout.orientation == PageOrientation::Portrait;
        scaledWidth_ = ScaledSide(canvas.PageWidth(), portrait ? 15 : 20, portrait ? 16 : 21);
        scaledHeight_ = ScaledSide(canvas.PageHeight(), portrait ? 20 : 15, portrait ? 21 : 16);
    }

    // Draws a page on the sheet begun for it (and the sheets after it that
    // its further panels need).
    void DrawPage(const ReportPage& page, const PageGroups& groups, const PanelSplit& split)
    {
        if (layout_.orientation == PageOrientation::Landscape)
            DrawLandscape(page, groups, split);
        else
            DrawPortrait(page, groups, split);
    }

private:
    std::int32_t DeviceX(std::int32_t x) const
    {
        return static_cast<std::int32_t>(scaledWidth_ / layout_.virtualWidth * x);
    }
    std::int32_t DeviceY(std::int32_t y) const
    {
        return static_cast<std::int32_t>(scaledHeight_ / layout_.virtualHeight * y);
    }

    // The rows spread over the scaled height, one text call a row.
    void DrawPanel(const ReportPage& page, const PageGroups& groups, const PanelSplit& split, std::size_t p,
                   std::int32_t x)
    {
        const std::int32_t deviceX = DeviceX(x);
        const std::int32_t step = RoundedQuotient(scaledHeight_, split.height[p]);
        PlacePanelRows(page, groups, split, p, DeviceY(kFirstRowY), step,
                       [&](std::int32_t y, std::string_view row) { canvas_.DrawText(deviceX, y, row); });
    }

    // One panel a sheet.
    void DrawPortrait(const ReportPage& page, const PageGroups& groups, const PanelSplit& split)
    {
        for (std::size_t p = 0; p < split.PanelTotal(); ++p) {
            if (p > 0)
                canvas_.NewPage();
            DrawPanel(page, groups, split, p, layout_.leftX);
        }
    }

    // Two panels side by side: panels 1 and 2 on the first sheet, 3 and 4 on
    // the next. On long paper both columns move 360 decipoints to the right.
    void DrawLandscape(const ReportPage& page, const PageGroups& groups, const PanelSplit& split)
    {
        const bool longPaper = IsLongPaper(canvas_.PageWidth(), canvas_.PageHeight());
        const std::int32_t leftX = longPaper ? layout_.longLeftX : layout_.leftX;
        const std::int32_t rightX = longPaper ? layout_.longRightX : layout_.rightX;
        const std::size_t panels = split.PanelTotal();
        for (std::size_t p = 0; p < panels; ++p) {
            if (p == 2)
                canvas_.NewPage();
            DrawPanel(page, groups, split, p, p % 2 == 0 ? leftX : rightX);
        }
    }

    Canvas& canvas_;
    const DriverLayout& layout_;
    std::uint16_t scaledWidth_ = 0, scaledHeight_ = 0;
};

}  // namespace

void ComposeWIN(const std::string& baseFolder, std::string_view fileName, char letter, Canvas& canvas)
{
    if (const DriverLayout* layout = DriverLayoutOf(letter))
        ComposeWIN(baseFolder, fileName, *layout, canvas);
}

void ComposeWIN(const std::string& baseFolder, std::string_view fileName, const DriverLayout& layout, Canvas& canvas)
{
    // The input is opened first: a missing print file begins no document.
    ReportStream input(PrintFilePath(baseFolder, fileName));
    canvas.SetOrientation(layout.orientation);
    PageDrawer drawer(canvas, layout);
    ReportPage page;
    PageGroups groups;
    PanelSplit split;
    std::vector<std::int64_t> prefix;

    // A failing printer or read leaves no half-made job waiting.
    DrawDocument(canvas, [&] {
        canvas.SetFont(kFontFace, layout.points, true);
        // A page of fewer than two lines prints nothing and takes no sheet,
        // and neither does a page of blank lines only (it has no panel). A
        // new sheet is started only when another page is actually drawn, not
        // merely because more input follows, so a job never ends with a
        // blank sheet when only such pages come last.
        bool drawnAny = false;
        while (!input.AtEnd()) {
            ReadReportPage(input, PageVariant::Driver, page);
            if (page.LineCount() < 2)
                continue;
            const int panelCount = PanelCount(page.LineCount(), layout.capacity);
            GroupLines(page, groups);
            SplitPanels(groups.size, panelCount, split, prefix);
            if (split.PanelTotal() == 0)
                continue;
            if (drawnAny)
                canvas.NewPage();
            drawer.DrawPage(page, groups, split);
            drawnAny = true;
        }
    });
}

}  // namespace fv
