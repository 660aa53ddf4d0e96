// pcl-render IN.PCL OUT-PREFIX [DPI]
//
// Paints each sheet of a PCL stream, as the PCL composer writes it, to
// OUT-PREFIX-001.png, OUT-PREFIX-002.png, ... at 100 dots per inch (or DPI),
// through the program's PCL page painter: the same drawing a preview or a PDF
// file shows. A stream outside the painter's subset is refused with the byte
// offset of the first thing it does not understand.
#include "platform/core/errors.hpp"
#include "platform/widgets/qt_text.hpp"
#include "printing/pcl_painter.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A canvas whose pages are images of the whole sheet at dpi, each written to
// a PNG file when the page is done.
class ImageCanvas : public fv::Canvas {
public:
    ImageCanvas(std::string prefix, double dpi, int sheetWidth, int sheetHeight)
        : prefix_(std::move(prefix)), dpi_(dpi), width_(Px(sheetWidth)), height_(Px(sheetHeight))
    {
    }

    // The painter sets the job's orientation; the sheet size passed in
    // already follows it.
    void SetOrientation(fv::PageOrientation) override {}
    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }
    void BeginDocument() override { StartPage(); }
    void NewPage() override
    {
        FinishPage();
        StartPage();
    }
    void EndDocument() override { FinishPage(); }
    void AbortDocument() noexcept override { painter_.reset(); }
    void SetCellFont(std::string_view name, double points, bool bold, double cell) override
    {
        font_ = QFont(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        font_.setPixelSize(std::max(1, static_cast<int>(points * dpi_ / 72.0 + 0.5)));
        font_.setBold(bold);
        if (cell > 0)
            font_.setLetterSpacing(QFont::AbsoluteSpacing,
                                   cell - QFontMetricsF(font_).horizontalAdvance(QLatin1Char('0')));
        painter_->setFont(font_);
        ascent_ = painter_->fontMetrics().ascent();
    }
    void DrawText(int x, int y, std::string_view text) override
    {
        painter_->drawText(QPointF(x, y + ascent_), fv::Cp437ToQString(text));
    }
    int Sheets() const { return sheets_; }

private:
    int Px(int decipoints) const { return static_cast<int>(decipoints * dpi_ / 720.0 + 0.5); }

    void StartPage()
    {
        image_ = QImage(width_, height_, QImage::Format_RGB32);
        image_.fill(Qt::white);
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setPen(Qt::black);
        painter_->setFont(font_);  // the font carries over from page to page
    }

    void FinishPage()
    {
        painter_.reset();
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "-%03d.png", ++sheets_);
        const std::string name = prefix_ + suffix;
        if (!image_.save(QString::fromStdString(name)))
            throw std::runtime_error("cannot write " + name);
        std::printf("%s\n", name.c_str());
    }

    std::string prefix_;
    double dpi_;
    int width_, height_;
    QImage image_;
    QFont font_;
    std::unique_ptr<QPainter> painter_;
    int ascent_ = 0;
    int sheets_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: pcl-render IN.PCL OUT-PREFIX [DPI]\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    const double dpi = argc == 4 ? std::atof(argv[3]) : 100;
    if (dpi < 10 || dpi > 1200) {
        std::fprintf(stderr, "pcl-render: DPI must be between 10 and 1200\n");
        return 2;
    }
    try {
        const fv::PclJob job = fv::ReadPclFile(argv[1]);
        ImageCanvas canvas(argv[2], dpi, fv::PclSheetWidth(job), fv::PclSheetHeight(job));
        fv::PaintPclJob(job, canvas);
        std::fprintf(stderr, "pcl-render: %d sheet(s)\n", canvas.Sheets());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pcl-render: %s\n", e.what());
        return 1;
    }
    return 0;
}
