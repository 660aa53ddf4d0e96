#include "printing/forms/print_preview.hpp"

#include "platform/core/files.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/pdf_canvas.hpp"
#include "printing/pcl_painter.hpp"
#include "printing/sheet_progress.hpp"

#include <QPageSize>

#include <optional>
#include <stdexcept>
#include <utility>

namespace fv {

namespace {

// The sheets written into a PDF file by the program's own PDF canvas, at the
// resolution and with the page layout a QPrinter writing the file would
// have: a driver-family mode draws on the printable area, a PCL-family
// mode's stream on the whole sheet, each sheet painted as it is read from
// the stream, so that a job of any size holds one sheet at a time.
class PdfSheets : public SheetOutput {
public:
    PdfSheets(const std::string& path, const QPageLayout& layout, int resolution)
        : canvas_(path, layout, resolution, "Furlview")
    {
    }

    Canvas& DriverCanvas(Progress&) override { return canvas_; }
    void TakePclStream(const std::string& path, Progress& progress) override
    {
        std::optional<SheetProgressCanvas> counted;
        PaintPclFile(path, progress, [&](const PclJob& job, std::size_t sheets) -> Canvas& {
            canvas_.UseWholeSheet(QPageSize(job.legal ? QPageSize::Legal : QPageSize::Letter));
            return counted.emplace(canvas_, progress, sheets);
        });
    }
    // Whether the file was written.
    bool Written() const { return canvas_.Ended(); }

private:
    PdfCanvas canvas_;
};

}  // namespace

ModeSheets::ModeSheets(std::string baseFolder, int mode, PaperOptions paper, Progress& progress)
    : job_(std::move(baseFolder), mode, paper, progress)
{
}

void WithPrintSheets(const std::string& baseFolder, const std::vector<ReportRow>& rows, const PrintStamp& stamp,
                     int mode, PaperOptions paper, Progress& progress,
                     const std::function<void(const ModeSheets&)>& show)
{
    RunPrintJob(baseFolder, [&] {
        WritePrintFile(baseFolder, rows, stamp, progress);
        ModeSheets sheets(baseFolder, mode, paper, progress);
        show(std::as_const(sheets));
    });
}

void SavePdf(const ModeSheets& sheets, const std::string& path, const PrinterList& printers, Progress& progress)
{
    // A file that cannot be made at path is told before the work, by the
    // name the user gave: anything standing there but a regular file (or a
    // link to one, or to a new file) is refused, and so is a folder that
    // takes no file.
    { const OutFile probe(path, OutFile::Replace::Unnamed); }
    // The printer's paper and resolution without asking the print
    // scheduler: a PDF file needs no printer. (The driver composer lays out
    // in the printer's own pixels; at another resolution its rows would crowd.)
    PdfSheets output(path, PdfPageLayout(printers), kDriverResolution);
    sheets.job().SendTo(output, progress);
    if (!output.Written())
        throw std::runtime_error("Nothing to print: no PDF file was written.");
}

}  // namespace fv
