#pragma once
// The QPrinter of the driver print paths (driver modes, schedule, preview):
// the current printer's queue with the settings confirmed in the printer
// set-up dialog. The document goes to the queue as PDF, named "Furlview".
#include "platform/core/files.hpp"
#include "platform/core/progress.hpp"
#include "platform/cups/raw_spool.hpp"
#include "printing/forms/pdf_canvas.hpp"
#include "printing/forms/printer_canvas.hpp"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QPageLayout;
class QPrinter;

namespace fv {
class PrinterList;
}

namespace fv {

// The dots an inch of the driver print paths: the layout's device units are
// the printer's own pixels at the laser printer's resolution.
inline constexpr int kDriverResolution = 600;

// The page a PDF file of the print paths is laid out on, without a word to
// the print scheduler: the paper and orientation confirmed in the printer
// set-up (when the printer list has been read and a paper was chosen), else
// A4 portrait; with the 10-point margins that a QPrinter gives a document, at
// kDriverResolution.
QPageLayout PdfPageLayout(const PrinterList& printers);

// A printer on the current printer's queue (the current printer of `printers`). With no current printer, or a
// queue that Qt's printing support does not offer, the printer is not on that
// queue (PrintsOnCurrentPrinter is false); a caller may still point it at a
// file.
std::unique_ptr<QPrinter> MakeDriverPrinter(const PrinterList& printers);

// True when the printer sends its document to the current printer's queue
// (not to a file, and not to another queue).
bool PrintsOnCurrentPrinter(const QPrinter& printer, const PrinterList& printers);

// MakeDriverPrinter for a job that must reach the current printer. With none
// it throws the list's NoPrinterMessage, before Qt's printing support is
// asked anything; with one whose queue Qt does not offer it throws naming it.
std::unique_ptr<QPrinter> OpenCurrentPrinter(const PrinterList& printers);

// The job options the printer's document goes to its queue with: its paper,
// copies, sides, orientation and the queue's own options, as Qt's own
// hand-over names them.
std::vector<JobOption> QueueJobOptions(const QPrinter& printer);

// The canvas of a driver job on the current printer's queue. The printer's
// driver document (its PDF for the queue, on the queue's paper and margins at
// the printer's resolution) is drawn into a scratch file by the program's PDF
// canvas; when the document ends, the program's spooler hands it to the queue
// piece by piece, so that the window stays alive while it goes and a cancel
// takes the job back. An aborted document never reaches the queue. Made like
// OpenCurrentPrinter, and throws as it does.
class QueueCanvas : public Canvas {
public:
    QueueCanvas(const PrinterList& printers, Progress& progress);
    ~QueueCanvas() override;

    // The orientation is the printer's too: the job's options tell it.
    void SetOrientation(PageOrientation orientation) override;
    int PageWidth() const override;
    int PageHeight() const override;
    void BeginDocument() override;
    void NewPage() override;
    // Ends the document and sends it to the queue.
    void EndDocument() override;
    void AbortDocument() noexcept override;
    void SetCellFont(std::string_view name, double points, bool bold, double cell) override;
    void DrawText(int x, int y, std::string_view text) override;

private:
    Canvas& Drawing();

    const PrinterList& printers_;
    Progress& progress_;
    std::unique_ptr<QPrinter> printer_;
    std::optional<ScratchFile> document_;  // from the document's beginning
    std::unique_ptr<PdfCanvas> canvas_;    // while a document is open
    std::optional<std::tuple<std::string, double, bool, double>> font_;
};

}  // namespace fv
