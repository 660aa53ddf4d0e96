#include "printing/sheet_progress.hpp"

#include "printing/win_composer.hpp"

#include <algorithm>

namespace fv {

SheetProgressCanvas::SheetProgressCanvas(Canvas& inner, Progress& progress, std::uint64_t total)
    : SheetCountingCanvas(inner), progress_(progress), total_(std::max<std::uint64_t>(total, 1))
{
}

void SheetProgressCanvas::BeginDocument()
{
    // Told before the document begins: a cancel here leaves none begun.
    progress_.Begin({"Composing sheet {done} of {total}", total_});
    progress_.Advance(Sheets() + 1);
    SheetCountingCanvas::BeginDocument();
}

void SheetProgressCanvas::NewPage()
{
    progress_.Advance(Sheets() + 1);
    SheetCountingCanvas::NewPage();
}

namespace {

// Counts the sheets begun; draws nothing. Its page is a letter sheet at 600
// dots an inch, so the composer's arithmetic runs as on a printer.
class CountingCanvas : public Canvas {
public:
    explicit CountingCanvas(Progress& progress) : progress_(progress) {}

    void SetOrientation(PageOrientation orientation) override
    {
        landscape_ = orientation == PageOrientation::Landscape;
    }
    int PageWidth() const override { return landscape_ ? 6360 : 4800; }
    int PageHeight() const override { return landscape_ ? 4800 : 6360; }
    void BeginDocument() override { sheets = 1; }
    void NewPage() override { progress_.Advance(++sheets); }
    void EndDocument() override {}
    void AbortDocument() noexcept override {}
    void SetCellFont(std::string_view, double, bool, double) override {}
    void DrawText(int, int, std::string_view) override {}

    std::uint64_t sheets = 0;

private:
    Progress& progress_;
    bool landscape_ = false;
};

}  // namespace

std::uint64_t CountDriverSheets(const std::string& baseFolder, std::string_view fileName, const DriverLayout& layout,
                                Progress& progress)
{
    progress.Begin({"Counting the sheets"});
    CountingCanvas canvas(progress);
    ComposeWIN(baseFolder, fileName, layout, canvas);
    return canvas.sheets;
}

}  // namespace fv
