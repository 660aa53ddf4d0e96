#include "printing/forms/print_controller.hpp"

#include "platform/core/clock.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/click_targets.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/widgets/status_note.hpp"
#include "platform/widgets/up_down.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/preview_form.hpp"
#include "printing/forms/preview_sheets.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/forms/printer_output.hpp"
#include "printing/forms/printer_x_form.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "state/run_state.hpp"

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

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

// PRINT's sending to the current printer: "-OK-" in the status cell once the
// sheets went and a note that says where; a job that did not go out (it
// failed or was cancelled) leaves no sign that it ran.
void SendAndTell(QLabel* statusCell, QWidget* window, PrinterList& printers,
                 const std::function<void(SheetOutput&)>& send)
{
    CurrentPrinterOutput printer(printers);
    try {
        send(printer);
    } catch (...) {
        ShowPrintStatus(statusCell, "");
        throw;
    }
    ShowPrintStatus(statusCell, "-OK-");
    ShowStatusNote(window, printer.Outcome());
}

// Writes the PDF file and says where it went.
void SavePdfAndTell(QWidget* window, const ModeSheets& sheets, const std::string& path, const PrinterList& printers,
                    Progress& progress)
{
    SavePdf(sheets, path, printers, progress);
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


// The sheets PRINT would print now, with the paper of the PCL printer dialog
// (used without being stored: a look at the job changes no setting). The
// caller has made sure that a report is checked.
void WithModeSheets(RunState& state, const TPrinterXForm* pcl, const std::vector<ReportRow>& rows,
                    Progress& progress, const std::function<void(const ModeSheets&)>& show)
{
    WithPrintSheets(state.BaseFolder, rows, MakePrintStamp(Now()), state.Print.mode,
                    pcl ? pcl->Paper() : PaperOptions{}, progress, show);
}

}  // namespace

PrintController::PrintController(RunState& state, PrinterList& printers, TPrinterXForm* pclOptions,
                                 Controls controls, ListedRows rows, QWidget& window, WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), printers_(printers), pclOptions_(pclOptions),
      controls_(controls), rows_(std::move(rows))
{
    Answer(controls_.printButton, &QPushButton::clicked, [this] { PrintButtonClick(); });
    Answer(controls_.modeUpDown, &UpDown::clicked, [this] { FontSelectClick(); });
    Answer(controls_.modeLabel, &ClickLabel::clicked, [this] { SpinFontDblClick(); });
    for (QWidget* control : {static_cast<QWidget*>(controls_.printButton), static_cast<QWidget*>(controls_.modeLabel),
                             static_cast<QWidget*>(controls_.modeUpDown)})
        WaitsDuringJobs(control);
    printOptions_ = Command("PrintOptionsMenu", "&Print Options...", DuringJobs::Wait, [this] { SpinFontDblClick(); },
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    printView_ = Command("test1", "PRINT Current View  Only", DuringJobs::Wait, [this] { Quickie(); });
    preview_ = Command("PreviewMenu", "Pre&view", DuringJobs::Wait, [this] { PreviewClick(); });
    savePdf_ = Command("SavePdfMenu", "Save as P&DF...", DuringJobs::Wait, [this] { SaveAsPdfClick(); });
    printKey_ = Command("PrintKey", QString(), DuringJobs::Open, [this] { PrintKeyPress(); },
                        QKeySequence(Qt::CTRL | Qt::Key_P));
}

void PrintController::PrintButtonClick()
{
    RunJob([this](Progress& progress) { PrintChecked(rows_(), progress); });
}

void PrintController::Quickie()
{
    RunJob([this](Progress& progress) { PrintCurrentView(progress); });
}

void PrintController::PreviewClick()
{
    RunJob([this](Progress& progress) { Preview(rows_(), progress); });
}

void PrintController::SaveAsPdfClick()
{
    RunJob([this](Progress& progress) { SaveAsPdf(rows_(), progress); });
}

void PrintController::PrintKeyPress()
{
    if (controls_.printButton->isEnabled())
        controls_.printButton->click();
}

void PrintController::PrintChecked(const std::vector<ReportRow>& rows, Progress& progress)
{
    JobUnderWay job(controls_.printButton);
    if (!AnyChecked(rows))
        return;

    const PrintStamp stamp = MakePrintStamp(Now());
    SendAndTell(controls_.statusCell, &window(), printers_, [&](SheetOutput& printer) {
        PrintCheckedReports(
            state_.BaseFolder, rows, stamp, state_.Print.mode,
            [&] {
                ShowPrintStatus(controls_.statusCell, "----");
                return state_.Print.paper = pclOptions_ ? pclOptions_->Paper() : PaperOptions{};
            },
            printer, progress);
    });
}

void PrintController::PrintCurrentView(Progress& progress)
{
    JobUnderWay job(controls_.printButton);
    CurrentPrinterOutput printer(printers_);
    RunPrintJob(state_.BaseFolder, [&] {
        WriteViewPrintFile(state_.BaseFolder, state_.CurrentViewFile, progress);
        ModeJob(state_.BaseFolder, state_.Print.mode, state_.Print.paper, progress).SendTo(printer, progress);
    });
    ShowStatusNote(&window(), printer.Outcome());
}

void PrintController::Preview(const std::vector<ReportRow>& rows, Progress& progress)
{
    RequireChecked(rows);
    WithModeSheets(state_, pclOptions_, rows, progress, [this, &progress](const ModeSheets& sheets) {
        // Laid out on the PDF file's page; only the sheets looked at are drawn.
        PreviewSheets shown(sheets, PdfPageLayout(printers_), progress);
        // Print and Save as PDF of the sheets shown, as PRINT and Save as
        // PDF do them; their errors are told over the preview.
        auto command = [&progress](std::function<void(QWidget*)> run) {
            return [&progress, run](QWidget* preview) {
                Guarded(preview, [&] { run(preview); });
                progress.Pause();
            };
        };
        TPreviewForm::Commands commands{
            command([this, &sheets, &progress](QWidget*) {
                JobUnderWay job(controls_.printButton);
                SendAndTell(controls_.statusCell, &window(), printers_, [&](SheetOutput& printer) {
                    ShowPrintStatus(controls_.statusCell, "----");
                    state_.Print.paper = pclOptions_ ? pclOptions_->Paper() : PaperOptions{};
                    sheets.job().SendTo(printer, progress);
                });
            }),
            command([this, &sheets, &progress](QWidget* preview) {
                const std::string path = AskPdfName(preview, state_);
                if (!path.empty())
                    SavePdfAndTell(&window(), sheets, path, printers_, progress);
            })};
        ShowPreview(&window(), shown, std::move(commands), progress);
    });
}

void PrintController::SaveAsPdf(const std::vector<ReportRow>& rows, Progress& progress)
{
    RequireChecked(rows);
    const std::string path = AskPdfName(&window(), state_);
    if (path.empty())
        return;
    WithModeSheets(state_, pclOptions_, rows, progress,
                   [&](const ModeSheets& sheets) { SavePdfAndTell(&window(), sheets, path, printers_, progress); });
}

void PrintController::ShowPrintMode()
{
    const std::string_view text = PrintModeAt(state_.Print.mode).label;
    controls_.modeLabel->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    controls_.modeUpDown->setPosition(UpDownPositionOf(state_.Print.mode));
}

void PrintController::FontSelectClick()
{
    state_.Print.mode = PrintModeAtUpDown(controls_.modeUpDown->position());
    ShowPrintMode();
    controls_.printButton->setEnabled(true);
    // A new mode is stored with the paper of the PCL printer options.
    state_.Print.paper = pclOptions_ ? pclOptions_->Paper() : PaperOptions{};
    state_.settings.Print = state_.Print;
}

void PrintController::SpinFontDblClick()
{
    if (PrintModeAt(state_.Print.mode).family == PrintFamily::Pcl) {
        if (pclOptions_)
            pclOptions_->exec();
        return;
    }

    // The printer set-up of the driver modes: the printer and the settings
    // confirmed there become the current printer's, for every job on it.
    std::optional<PrinterSetup> chosen =
        AskPrinterSetup(&window(), {printers_.CurrentDeviceName(), printers_.Settings()});
    if (!chosen)
        return;
    const int index = printers_.IndexOf(chosen->printerName);
    if (index < 0)
        throw std::out_of_range("Printer selected is not valid");
    printers_.ChoosePrinter(index, std::move(chosen->settings));
}

}  // namespace fv
