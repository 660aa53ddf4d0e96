#include "printing/forms/driver_printer.hpp"

#include "platform/core/errors.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/page_size.hpp"
#include "platform/widgets/qprinter_settings.hpp"

#include <QPageLayout>
#include <QPrinter>

#include <stdexcept>

namespace fv {

std::unique_ptr<QPrinter> MakeDriverPrinter(const PrinterList& printers)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The layout's device units are the printer's own pixels: at the laser
    // printer's 600 dots an inch the row limit of 120 units and the schedule's
    // fixed offsets give the spacing they were made for (1200 would crowd
    // them).
    printer->setResolution(kDriverResolution);
    const std::string device = printers.CurrentDeviceName();
    if (!device.empty())
        printer->setPrinterName(QString::fromStdString(device));
    printer->setDocName(QStringLiteral("Furlview"));
    const PrinterSettings& settings = printers.Settings();
    ApplyPrinterSettings(*printer, settings);
    // No paper chosen in the set-up: the queue's own default paper, as its
    // jobs get it, not the one Qt guesses from the language.
    if (settings.paperName.empty() && !device.empty())
        if (const QPageSize paper = PageSizeOfMedia(QueueDefaultPaper(device)); paper.isValid())
            printer->setPageSize(paper);
    return printer;
}

QPageLayout PdfPageLayout(const PrinterList& printers)
{
    const PrinterSettings page = printers.SettingsIfRead().value_or(PrinterSettings{});
    QPageSize size = PageSizeNamed(page.paperName);
    if (!size.isValid())
        size = QPageSize(QPageSize::A4);
    const PageMargins margins = page.margins.value_or(PageMargins{10, 10, 10, 10});
    return QPageLayout(size,
                       page.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margins.left, margins.top, margins.right, margins.bottom), QPageLayout::Point);
}

bool PrintsOnCurrentPrinter(const QPrinter& printer, const PrinterList& printers)
{
    // Qt keeps its previous queue (the default) when it is given one it does
    // not offer; the name tells whether the document would go elsewhere.
    const std::string device = printers.CurrentDeviceName();
    return !device.empty() && printer.isValid() && printer.outputFormat() == QPrinter::NativeFormat &&
           printer.outputFileName().isEmpty() && printer.printerName().toStdString() == device;
}

std::unique_ptr<QPrinter> OpenCurrentPrinter(const PrinterList& printers)
{
    // No printer is told before Qt's printing support is asked for one: it
    // would wait on a scheduler that does not answer for minutes.
    const std::string device = printers.CurrentDeviceName();
    if (device.empty())
        throw std::runtime_error(printers.NoPrinterMessage());
    std::unique_ptr<QPrinter> printer = MakeDriverPrinter(printers);
    if (!PrintsOnCurrentPrinter(*printer, printers))
        throw std::runtime_error("Cannot print on " + device + ": the printer is not available.");
    return printer;
}

std::vector<JobOption> QueueJobOptions(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    std::vector<JobOption> options{{"media", layout.pageSize().key().toStdString()}};
    if (printer.copyCount() > 1) {
        options.push_back({"copies", std::to_string(printer.copyCount())});
        if (printer.collateCopies())
            options.push_back({"Collate", "True"});
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.push_back({"sides", "one-sided"});
        break;
    case QPrinter::DuplexAuto:
        options.push_back({"sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge"});
        break;
    case QPrinter::DuplexLongSide:
        options.push_back({"sides", "two-sided-long-edge"});
        break;
    case QPrinter::DuplexShortSide:
        options.push_back({"sides", "two-sided-short-edge"});
        break;
    }
    if (landscape)
        options.push_back({"landscape", ""});
    for (JobOption& option : QueueOptionsOf(printer))
        options.push_back(std::move(option));
    return options;
}

QueueCanvas::QueueCanvas(const PrinterList& printers, Progress& progress)
    : printers_(printers), progress_(progress), printer_(OpenCurrentPrinter(printers))
{
}

QueueCanvas::~QueueCanvas()
{
    // An unfinished document is dropped before its file goes.
    canvas_.reset();
}

void QueueCanvas::SetOrientation(PageOrientation orientation)
{
    printer_->setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

int QueueCanvas::PageWidth() const
{
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}

int QueueCanvas::PageHeight() const
{
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}

Canvas& QueueCanvas::Drawing()
{
    if (!canvas_)
        throw std::logic_error("drawn outside a document");
    return *canvas_;
}

void QueueCanvas::BeginDocument()
{
    // Without room for the document the printer cannot take it.
    try {
        document_.emplace("furlview-job");
    } catch (const FileError&) {
        throw std::runtime_error("Cannot print on " + printer_->printerName().toStdString());
    }
    // The queue's paper, margins and resolution, as its print engine gives
    // them to the printer.
    canvas_ = std::make_unique<PdfCanvas>(document_->path(), printer_->pageLayout(), printer_->resolution(),
                                          printer_->docName().toStdString(), OutFile::Replace::InPlace);
    if (font_)
        canvas_->SetCellFont(std::get<0>(*font_), std::get<1>(*font_), std::get<2>(*font_), std::get<3>(*font_));
    canvas_->BeginDocument();
}

void QueueCanvas::NewPage()
{
    Drawing().NewPage();
}

void QueueCanvas::EndDocument()
{
    if (!canvas_)
        return;
    std::unique_ptr<PdfCanvas> canvas = std::move(canvas_);
    canvas->EndDocument();
    if (document_)
        SpoolDriverDocument(document_->path(), printers_, QueueJobOptions(*printer_), progress_);
}

void QueueCanvas::AbortDocument() noexcept
{
    if (canvas_)
        canvas_->AbortDocument();
    canvas_.reset();
}

void QueueCanvas::SetCellFont(std::string_view name, double points, bool bold, double cell)
{
    font_.emplace(std::string(name), points, bold, cell);
    if (canvas_)
        canvas_->SetCellFont(name, points, bold, cell);
}

void QueueCanvas::DrawText(int x, int y, std::string_view text)
{
    Drawing().DrawText(x, y, text);
}

}  // namespace fv
