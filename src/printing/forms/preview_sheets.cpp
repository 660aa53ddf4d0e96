/*
 * Finds the sheets of a job and lays them out one at a time on request. The constructor builds one
 * index, for a PCL stream or for a driver print file, and fixes the page; Sheet then has that
 * index's rows drawn on a Recorder, a canvas that stores positioned glyphs instead of painting
 * them. Finished drawings go into a short list ordered by last use, and Paint replays one on a
 * QPainter. The fonts are shared by all the sheets.
 */
#include "printing/forms/preview_sheets.hpp"

#include "printing/canvas.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/pcl_painter.hpp"
#include "printing/win_composer.hpp"
#include "state/folder_tree.hpp"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>

namespace fv {

namespace {

// The sheets laid out that are kept: those on screen and a few either side.
constexpr std::size_t kSheetsKept = 12;

// The whole sheet of a PCL job's paper, in its orientation.
QPageLayout PclPage(const PclJob& job)
{
    // No margins are given, and with the full page mode set below the paint rectangle is the whole
    // sheet, so a Recorder on this page keeps its origin at (0, 0).
    QPageLayout page(QPageSize(job.legal ? QPageSize::Legal : QPageSize::Letter),
                     job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    page.setMode(QPageLayout::FullPageMode);
    return page;
}

}  // namespace

// The canvas one sheet is laid out on: every row drawn becomes glyph runs,
// placed as the PDF canvas places them on the same page.
class PreviewSheets::Recorder : public Canvas {
public:
    // The page is copied, so SetOrientation on the recorder leaves the page of PreviewSheets
    // alone. Outside full page mode the canvas starts at the printable area while drawings are
    // measured from the paper's corner; origin_ is the difference. A left margin of half an inch
    // moves x = 0 right by half of kDriverResolution.
    Recorder(PrintFonts& fonts, const QPageLayout& page, SheetDrawing& drawing)
        : fonts_(fonts), page_(page), drawing_(drawing)
    {
        if (page_.mode() != QPageLayout::FullPageMode)
            origin_ = page_.paintRectPixels(kDriverResolution).topLeft();
    }

    void SetOrientation(PageOrientation orientation) override
    {
        page_.setOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
    }
    int PageWidth() const override { return page_.paintRectPixels(kDriverResolution).width(); }
    int PageHeight() const override { return page_.paintRectPixels(kDriverResolution).height(); }
    // One sheet, already begun.
    void BeginDocument() override {}
    void NewPage() override {}
    void EndDocument() override {}
    void AbortDocument() noexcept override {}
    void SetCellFont(std::string_view name, double points, bool bold, double cell) override
    {
        // Points into the shared fonts and owns nothing; DrawText uses it until the next call, so
        // the font must stay where it is meanwhile.
        font_ = &fonts_.FontFor(name, points, bold, cell);
    }
    void DrawText(int x, int y, std::string_view text) override
    {
        // Text drawn before a font is set leaves nothing in the drawing.
        if (text.empty() || !font_)
            return;
        PrintFonts::Font& font = *font_;
        // y is the top of the row, and glyphs are placed by their baseline: an origin of 300, y of
        // 1000 and ascent of 40 give 1340.
        const double baseline = origin_.y() + y + font.ascent;
        fonts_.ForEachRun(font, origin_.x() + x, text,
                          [&](const PrintFonts::SizedFace* face, std::size_t begin, std::size_t end, double runX) {
                              // A run without a face adds nothing; the later ones keep their
                              // places, since each brings its own runX.
                              if (!face)
                                  return;
                              QList<quint32> glyphs;
                              QList<QPointF> places;
                              glyphs.reserve(static_cast<qsizetype>(end - begin));
                              places.reserve(static_cast<qsizetype>(end - begin));
                              // Each glyph starts where the advances before it end: from 300 with
                              // advances of 60, the places are 300, 360 and 420.
                              double pen = runX;
                              for (std::size_t i = begin; i < end; ++i) {
                                  // The cast keeps bytes above 127 positive where char is signed:
                                  // 0xC4 is looked up as 196, not -60.
                                  const PrintFonts::Glyph& glyph = fonts_.GlyphOf(font, static_cast<unsigned char>(text[i]));
                                  glyphs.push_back(glyph.glyph);
                                  places.push_back(QPointF(pen, baseline));
                                  pen += glyph.advance;
                              }
                              SheetDrawing::Run run;
                              run.glyphs.setRawFont(face->raw);
                              run.glyphs.setGlyphIndexes(glyphs);
                              run.glyphs.setPositions(places);
                              // Copied, because text is a view that may end with the call while
                              // the drawing is kept.
                              run.text = std::string(text.substr(begin, end - begin));
                              run.at = QPointF(runX, baseline);
                              drawing_.runs.push_back(std::move(run));
                          });
    }

private:
    PrintFonts& fonts_;
    QPageLayout page_;
    SheetDrawing& drawing_;
    QPoint origin_;  // where the page's origin lies on the paper
    PrintFonts::Font* font_ = nullptr;
};

// Exactly one of pcl_ and driver_ is set, and Count and Sheet choose by whether pcl_ is there.
// driverPage is not used for a PCL job.
PreviewSheets::PreviewSheets(const ModeSheets& sheets, const QPageLayout& driverPage, Progress& progress)
    : fonts_(kDriverResolution)
{
    const ModeJob& job = sheets.job();
    if (job.mode().family == PrintFamily::Pcl) {
        pcl_ = std::make_unique<PclSheetIndex>(job.PclStream(), progress);
        page_ = PclPage(pcl_->job());
    } else {
        driver_ = std::make_unique<DriverSheetIndex>(job.baseFolder(), kPrintFile, *job.mode().driver, progress);
        page_ = driverPage;
        // Turned before any sheet is laid out, so that PaperPixels and the origin each Recorder
        // takes in its constructor go by the job's own orientation.
        page_.setOrientation(driver_->layout().orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                         : QPageLayout::Portrait);
    }
}

// Defined here, where the two index classes are complete types; the header only declares them, and
// unique_ptr cannot delete an incomplete type.
PreviewSheets::~PreviewSheets() = default;

std::size_t PreviewSheets::Count() const
{
    return pcl_ ? pcl_->SheetCount() : driver_->SheetCount();
}

QSize PreviewSheets::PaperPixels() const
{
    // The full rectangle includes the margins, unlike the paint rectangle that gives the Recorder
    // its page width and height.
    return page_.fullRectPixels(kDriverResolution).size();
}

int PreviewSheets::Resolution() const
{
    return kDriverResolution;
}

// Looks without moving the sheet to the front, so asking does not change which one is dropped
// next.
bool PreviewSheets::Holds(std::size_t sheet) const
{
    for (const auto& [number, drawing] : kept_)
        if (number == sheet)
            return true;
    return false;
}

std::shared_ptr<const SheetDrawing> PreviewSheets::Sheet(std::size_t sheet)
{
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->first == sheet) {
            // Moves the entry to the front without copying it, which makes the back of the list
            // the sheet unused for longest.
            kept_.splice(kept_.begin(), kept_, it);
            return kept_.front().second;
        }
    auto drawing = std::make_shared<SheetDrawing>();
    Recorder recorder(fonts_, page_, *drawing);
    if (pcl_)
        PaintPclSheet(pcl_->job(), pcl_->ReadSheet(sheet), recorder);
    else
        driver_->DrawSheet(sheet, recorder);
    // Reached only when the drawing is complete: if reading or painting throws, the list is
    // unchanged and the next request starts again. With 12 sheets kept, a new one makes 13 and the
    // back one goes; a caller still holding that drawing keeps it alive through its shared_ptr.
    kept_.emplace_front(sheet, std::move(drawing));
    if (kept_.size() > kSheetsKept)
        kept_.pop_back();
    return kept_.front().second;
}

void PreviewSheets::Paint(QPainter& painter, std::size_t sheet)
{
    // Holds its own share of the drawing for the length of the painting.
    const std::shared_ptr<const SheetDrawing> drawing = Sheet(sheet);
    painter.fillRect(QRect(QPoint(0, 0), PaperPixels()), Qt::white);
    // The painter keeps this pen afterwards. The runs are drawn at (0, 0) because their glyph
    // positions already count from the paper's corner.
    painter.setPen(Qt::black);
    for (const SheetDrawing::Run& run : drawing->runs)
        painter.drawGlyphRun(QPointF(0, 0), run.glyphs);
}

}  // namespace fv
