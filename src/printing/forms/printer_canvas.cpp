#include "printing/forms/printer_canvas.hpp"

#include "platform/widgets/qt_text.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QPrinter>
#include <QString>

#include <stdexcept>
#include <string>

namespace fv {

PrinterCanvas::PrinterCanvas(QPrinter& printer) : printer_(printer) {}

PrinterCanvas::~PrinterCanvas()
{
    // A document left open by a caller that never ended it is not printed
    // half made.
    AbortDocument();
}

void PrinterCanvas::SetOrientation(PageOrientation orientation)
{
    printer_.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

int PrinterCanvas::PageWidth() const
{
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).width();
}

int PrinterCanvas::PageHeight() const
{
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
}

std::string PrinterCanvas::PrinterLabel() const
{
    // A printer on its queue's engine names the queue, even while it writes
    // its document to a file for the program to send.
    const bool toFile = printer_.outputFormat() != QPrinter::NativeFormat && !printer_.outputFileName().isEmpty();
    QString name = toFile ? printer_.outputFileName() : printer_.printerName();
    if (name.isEmpty())
        name = QStringLiteral("the default printer");
    return name.toStdString();
}

void PrinterCanvas::BeginDocument()
{
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&printer_))
        throw std::runtime_error("Cannot print on " + PrinterLabel());
    painter_ = std::move(painter);
    ApplyFont();
}

void PrinterCanvas::NewPage()
{
    if (!painter_ || !printer_.newPage())
        throw std::runtime_error("Cannot start a new page on " + PrinterLabel());
}

void PrinterCanvas::EndDocument()
{
    if (!painter_)
        return;
    std::unique_ptr<QPainter> painter = std::move(painter_);
    if (!painter->end())
        throw std::runtime_error("Cannot print on " + PrinterLabel());
}

void PrinterCanvas::AbortDocument() noexcept
{
    if (!painter_)
        return;
    // A print preview records its pages as pictures and cannot be aborted
    // (it would free pages it goes on to use): it keeps what was drawn, and
    // its window is closed instead.
    QPaintEngine* engine = printer_.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Picture)
        printer_.abort();
    painter_->end();
    painter_.reset();
}

void PrinterCanvas::SetCellFont(std::string_view name, double points, bool bold, double cell)
{
    fontName_ = std::string(name);
    fontPoints_ = points;
    fontBold_ = bold;
    fontCell_ = cell;
    ApplyFont();
}

// The painter resolves the font against the printer, so its size in points
// becomes device pixels at the printer's resolution and the metrics used for
// placing text are the printer's.
void PrinterCanvas::ApplyFont()
{
    if (!painter_ || fontName_.empty())
        return;
    QFont font(QString::fromStdString(fontName_));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(fontPoints_);
    font.setBold(fontBold_);
    if (fontCell_ > 0) {
        // The characters spaced out (or drawn together) to the cell.
        const qreal advance = QFontMetricsF(font, &printer_).horizontalAdvance(QLatin1Char('0'));
        font.setLetterSpacing(QFont::AbsoluteSpacing, fontCell_ - advance);
    }
    painter_->setFont(font);
    ascent_ = painter_->fontMetrics().ascent();
}

void PrinterCanvas::DrawText(int x, int y, std::string_view text)
{
    if (!painter_)
        throw std::logic_error("text drawn outside a document");
    if (text.empty())
        return;
    painter_->drawText(QPointF(x, y + ascent_), Cp437ToQString(text));
}

}  // namespace fv
