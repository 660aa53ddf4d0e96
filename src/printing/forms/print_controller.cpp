#include "printing/forms/print_controller.hpp"

#include "platform/core/clock.hpp"
#include "platform/cups/printers.hpp"
#include "platform/cups/raw_spool.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/widgets/status_note.hpp"
#include "platform/widgets/up_down.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/forms/printer_x_form.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "printing/sheet_count.hpp"
#include "state/run_state.hpp"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace fv {

namespace {

// A job under way: the PRINT button disabled, undone when the job ends,
// however it ends.
class JobUnderWay {
public:
    explicit JobUnderWay(QPushButton* button) : button_(button)
    {
        button_->setEnabled(false);
        button_->repaint();
    }
    ~JobUnderWay() { button_->setEnabled(true); }
    JobUnderWay(const JobUnderWay&) = delete;
    JobUnderWay& operator=(const JobUnderWay&) = delete;

private:
    QPushButton* button_;
};

void ShowPrintStatus(QLabel* cell, const char* text)
{
    cell->setText(QString::fromLatin1(text));
    cell->repaint();
}

// The current printer as a job's sheets reach it: a driver-family job draws
// on its queue (opened when the first sheet is drawn), a PCL stream goes to
// it raw. It counts the sheets that went, for the note of a finished job.
class CurrentPrinterOutput : public SheetOutput {
public:
    explicit CurrentPrinterOutput(const PrinterList& printers) : printers_(printers) {}

    Canvas& DriverCanvas(Progress& progress) override
    {
        queue_ = std::make_unique<QueueCanvas>(printers_, progress);
        counted_.emplace(*queue_);
        return *counted_;
    }
    void TakePclStream(const std::string& path, Progress& progress) override
    {
        SpoolRawFile(path, printers_, progress);
        pclSheets_ = CountPclSheets(path);
    }

    // What the note of a job that went out says (a job that did not has
    // thrown on its way).
    QString Outcome() const
    {
        const std::size_t sheets = counted_ ? counted_->Sheets() : pclSheets_;
        if (sheets == 0)
            return "PRINT: nothing to print.";
        return QString("PRINT: %1 %2 sent to %3.")
            .arg(sheets)
            .arg(sheets == 1 ? "sheet" : "sheets")
            .arg(QString::fromStdString(printers_.CurrentDeviceName()));
    }

private:
    const PrinterList& printers_;
    std::unique_ptr<QueueCanvas> queue_;
    std::optional<SheetCountingCanvas> counted_;
    std::size_t pclSheets_ = 0;
};

// Preview and PDF file need a report to show.
void RequireChecked(const std::vector<ReportRow>& rows)
{
    if (!AnyChecked(rows))
        throw std::runtime_error("No report is checked.");
}

// Writes the PDF file and says where it went.
void SavePdfAndTell(QWidget* window, const ModeSheets& sheets, const std::string& path, const PrinterList& printers,
                    Progress& progress)
{
    SavePdf(sheets, path, MakeDriverPrinter(printers)->pageLayout(), progress);
    ShowStatusNote(window, "Saved as PDF: " + QString::fromStdString(path));
}

// A name without an extension gets ".pdf".
std::string WithPdfExtension(std::string path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        path += ".pdf";
    return path;
}

// The file to write, from the file prompt; empty when cancelled.
std::string AskPdfName(QWidget* parent, const RunState& state)
{
    const std::string name =
        AskSaveFileName(parent, "Save as PDF", state.HomeFolder + "Furlview.pdf", "PDF files (*.pdf)");
    return name.empty() ? name : WithPdfExtension(name);
}


// Builds the combined print file exactly as PRINT does (the checked reports in
// list order, the print stamp on the "ID: " lines, the PCL options of the PCL
// printer dialog) and runs `show` on the current mode's sheets; the work files
// are deleted afterwards, as after a print job. The caller has made sure that
// a report is checked.
template <class Show>
void WithModeSheets(RunState& state, const TPrinterXForm* pcl, const std::vector<ReportRow>& rows,
                    Progress& progress, Show show)
{
    const PrintStamp stamp = MakePrintStamp(Now());
    // A look at the job changes no setting: the paper PRINT would copy from
    // the dialog is used here without being stored.
    const PaperOptions paper = pcl ? pcl->Paper() : PaperOptions{};
    RunPrintJob(state.BaseFolder, [&] {
        WritePrintFile(state.BaseFolder, rows, stamp, progress);
        ModeSheets sheets(state.BaseFolder, state.PrintMode, paper, progress);
        show(std::as_const(sheets));
        sheets.Release(progress);
    });
}

}  // namespace

PrintController::PrintController(RunState& state, PrinterList& printers, TPrinterXForm* pclOptions,
                                 Controls controls, QWidget* window)
    : state_(state), printers_(printers), pclOptions_(pclOptions), controls_(controls), window_(window)
{
}

void PrintController::PrintChecked(const std::vector<ReportRow>& rows, Progress& progress)
{
    JobUnderWay job(controls_.printButton);
    if (!AnyChecked(rows))
        return;

    const PrintStamp stamp = MakePrintStamp(Now());
    CurrentPrinterOutput printer(printers_);
    try {
        RunPrintJob(state_.BaseFolder, [&] {
            WritePrintFile(state_.BaseFolder, rows, stamp, progress);
            ShowPrintStatus(controls_.statusCell, "----");
            state_.settings.Paper = pclOptions_ ? pclOptions_->Paper() : PaperOptions{};
            ModeJob(state_.BaseFolder, state_.PrintMode, state_.settings.Paper, progress).SendTo(printer, progress);
        });
    } catch (...) {
        // A job that did not go out (it failed or was cancelled) leaves no
        // sign that it ran.
        ShowPrintStatus(controls_.statusCell, "");
        throw;
    }
    ShowPrintStatus(controls_.statusCell, "-OK-");
    ShowStatusNote(window_, printer.Outcome());
}

void PrintController::PrintCurrentView(Progress& progress)
{
    JobUnderWay job(controls_.printButton);
    CurrentPrinterOutput printer(printers_);
    RunPrintJob(state_.BaseFolder, [&] {
        WriteViewPrintFile(state_.BaseFolder, state_.CurrentViewFile, progress);
        ModeJob(state_.BaseFolder, state_.PrintMode, state_.settings.Paper, progress).SendTo(printer, progress);
    });
    ShowStatusNote(window_, printer.Outcome());
}

void PrintController::Preview(const std::vector<ReportRow>& rows, Progress& progress)
{
    RequireChecked(rows);
    WithModeSheets(state_, pclOptions_, rows, progress, [this, &progress](const ModeSheets& sheets) {
        // The preview's print button prints on the current printer; without
        // one it writes a PDF file.
        std::unique_ptr<QPrinter> printer = MakeDriverPrinter(printers_);
        if (!PrintsOnCurrentPrinter(*printer, printers_))
            printer->setOutputFormat(QPrinter::PdfFormat);
        ShowPrintPreview(window_, sheets, *printer, progress, [this, &sheets, &progress] {
            Guarded(window_, [&] {
                const std::string path = AskPdfName(window_, state_);
                if (!path.empty())
                    SavePdfAndTell(window_, sheets, path, printers_, progress);
            });
            progress.Pause();
        });
    });
}

void PrintController::SaveAsPdf(const std::vector<ReportRow>& rows, Progress& progress)
{
    RequireChecked(rows);
    const std::string path = AskPdfName(window_, state_);
    if (path.empty())
        return;
    WithModeSheets(state_, pclOptions_, rows, progress,
                   [&](const ModeSheets& sheets) { SavePdfAndTell(window_, sheets, path, printers_, progress); });
}

void PrintController::ShowPrintMode()
{
    const std::string_view text = PrintModeAt(state_.PrintMode).label;
    controls_.modeLabel->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    controls_.modeUpDown->setPosition(kPrintModeCount - 1 - state_.PrintMode);
}

void PrintController::ModeStepped()
{
    state_.PrintMode = kPrintModeCount - 1 - controls_.modeUpDown->position();
    ShowPrintMode();
    controls_.printButton->setEnabled(true);
    Settings& settings = state_.settings;
    settings.Paper = pclOptions_ ? pclOptions_->Paper() : PaperOptions{};
    settings.PrintFlags = PrintFlagsFor({state_.PrintMode, settings.Paper});
}

void PrintController::OpenPrinterOptions()
{
    if (PrintModeAt(state_.PrintMode).family == PrintFamily::Pcl) {
        if (pclOptions_)
            pclOptions_->exec();
        return;
    }

    // The printer set-up of the driver modes: the printer and page settings
    // confirmed there become the current printer's.
    PrinterSetup current;
    current.printerName = printers_.CurrentDeviceName();
    current.paperName = printers_.Page().paperName;
    current.landscape = printers_.Page().orientation == PaperOrientation::Landscape;
    std::optional<PrinterSetup> chosen = AskPrinterSetup(window_, current);
    if (!chosen)
        return;
    const int index = printers_.IndexOf(chosen->printerName);
    if (index < 0)
        throw std::out_of_range("Printer selected is not valid");
    printers_.ChoosePrinter(index, {chosen->paperName,
                                    chosen->landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait});
}

}  // namespace fv
