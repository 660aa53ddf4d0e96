#include "printing/win_composer.hpp"

#include "platform/core/errors.hpp"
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

// The sheets a page takes: one a panel in portrait, one for two panels side
// by side in landscape.
std::size_t SheetsOf(const DriverLayout& layout, const PanelSplit& split)
{
    const std::size_t panels = split.PanelTotal();
    return layout.orientation == PageOrientation::Landscape ? (panels + 1) / 2 : panels;
}

// The report pages of the print file that the composer draws, one after
// another, each grouped and split: drawn(page, groups, split, offset) with the
// offset in the file where the page began. A page of fewer than two lines
// prints nothing and takes no sheet, and neither does a page of blank lines
// only (it has no panel).
class DrawnPages {
public:
    DrawnPages(ReportStream& input, const DriverLayout& layout) : input_(input), layout_(layout) {}

    // The next drawn page; false at the end of the input.
    bool Next()
    {
        while (!input_.AtEnd()) {
            offset_ = input_.Offset();
            if (ReadOne())
                return true;
        }
        return false;
    }
    // The page at the stream's start, if it is drawn.
    bool First() { return !input_.AtEnd() && ReadOne(); }

    std::uint64_t offset() const { return offset_; }
    const ReportPage& page() const { return page_; }
    const PageGroups& groups() const { return groups_; }
    const PanelSplit& split() const { return split_; }

private:
    bool ReadOne()
    {
        ReadReportPage(input_, PageVariant::Driver, page_);
        if (page_.LineCount() < 2)
            return false;
        const int panelCount = PanelCount(page_.LineCount(), layout_.capacity);
        GroupLines(page_, groups_);
        SplitPanels(groups_.size, panelCount, split_, prefix_);
        return split_.PanelTotal() > 0;
    }

    ReportStream& input_;
    const DriverLayout& layout_;
    std::uint64_t offset_ = 0;
    ReportPage page_;
    PageGroups groups_;
    PanelSplit split_;
    std::vector<std::int64_t> prefix_;
};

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
        for (std::size_t sheet = 0; sheet < SheetsOf(layout_, split); ++sheet) {
            if (sheet > 0)
                canvas_.NewPage();
            DrawSheet(page, groups, split, sheet);
        }
    }

    // Draws one sheet of a page (counted from 0) on the page begun for it:
    // in portrait one panel a sheet; in landscape two side by side, panels 1
    // and 2 on the first sheet, 3 and 4 on the next. On long paper both
    // landscape columns move 360 decipoints to the right.
    void DrawSheet(const ReportPage& page, const PageGroups& groups, const PanelSplit& split, std::size_t sheet)
    {
        if (layout_.orientation != PageOrientation::Landscape) {
            DrawPanel(page, groups, split, sheet, layout_.leftX);
            return;
        }
        const bool longPaper = IsLongPaper(canvas_.PageWidth(), canvas_.PageHeight());
        const std::int32_t leftX = longPaper ? layout_.longLeftX : layout_.leftX;
        const std::int32_t rightX = longPaper ? layout_.longRightX : layout_.rightX;
        for (std::size_t p = 2 * sheet; p < std::min<std::size_t>(2 * sheet + 2, split.PanelTotal()); ++p)
            DrawPanel(page, groups, split, p, p % 2 == 0 ? leftX : rightX);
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
    DrawnPages pages(input, layout);

    // A failing printer or read leaves no half-made job waiting.
    DrawDocument(canvas, [&] {
        canvas.SetFont(kFontFace, layout.points, true);
        // A new sheet is started only when another page is actually drawn,
        // not merely because more input follows, so a job never ends with a
        // blank sheet when only pages that print nothing come last.
        bool drawnAny = false;
        while (pages.Next()) {
            if (drawnAny)
                canvas.NewPage();
            drawer.DrawPage(pages.page(), pages.groups(), pages.split());
            drawnAny = true;
        }
    });
}

DriverSheetIndex::DriverSheetIndex(const std::string& baseFolder, std::string_view fileName,
                                   const DriverLayout& layout, Progress& progress)
    : path_(PrintFilePath(baseFolder, fileName)), layout_(layout)
{
    ReportStream input(path_);
    progress.Begin({"Composing the sheets", input.Size()});
    DrawnPages pages(input, layout);
    while (pages.Next()) {
        const std::size_t sheets = SheetsOf(layout, pages.split());
        for (std::size_t sheet = 0; sheet < sheets; ++sheet)
            sheets_.push_back({pages.offset(), static_cast<std::uint8_t>(sheet)});
        progress.Advance(input.Offset());
    }
}

void DriverSheetIndex::DrawSheet(std::size_t sheet, Canvas& canvas) const
{
    const Sheet& at = sheets_.at(sheet);
    ReportStream input(path_, at.offset);
    DrawnPages pages(input, layout_);
    if (!pages.First())
        throw FileError::WithMessage("The print file \"" + path_ + "\" changed while its sheets were shown.", path_);
    PageDrawer drawer(canvas, layout_);
    canvas.SetFont(kFontFace, layout_.points, true);
    drawer.DrawSheet(pages.page(), pages.groups(), pages.split(), at.sheetOfPage);
}

}  // namespace fv
