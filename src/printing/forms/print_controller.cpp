#include "printing/forms/print_controller.hpp"

#include "platform/core/clock.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/click_targets.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/widgets/status_bar.hpp"
#include "platform/widgets/up_down.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/job_follower.hpp"
#include "printing/forms/print_log_form.hpp"
#include "printing/forms/preview_form.hpp"
#include "printing/forms/preview_sheets.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/forms/printer_output.hpp"
#include "printing/forms/print_mode_sketch.hpp"
#include "printing/forms/printer_x_form.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fv {

namespace {

// The pause after the last change of the checks before the sheets are
// counted: a run of clicks counts once.
constexpr int kSheetCountPauseMs = 250;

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

void ShowPrintStatus(QLabel* cell, const std::string& text)
{
    cell->setText(QString::fromStdString(text));
    // Read as its name and what it shows: "Print status -OK-".
    cell->setAccessibleName(QString("Print status %1").arg(QString::fromStdString(text)).trimmed());
    cell->repaint();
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

// A printer that holds its jobs (stopped, offline, out of paper) is told
// before anything is composed, and the user may print anyway: the job then
// waits there. False when the user chose not to print.
bool PrinterReady(QWidget* window, const PrinterList& printers)
{
    const std::string hold = CheckPrinterBeforeSending(printers);
    return hold.empty() || AskYesNo(window, {hold + ". Print anyway?", {}, false, false});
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
    printLog_ = Command("PrintLogMenu", "Today's Print &Jobs...", DuringJobs::Wait, [this] { PrintLogClick(); });
    printKey_ = Command("PrintKey", QString(), DuringJobs::Open, [this] { PrintKeyPress(); },
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    countPause_ = new QTimer(this);
    countPause_->setObjectName("SheetCountPause");
    countPause_->setSingleShot(true);
    countPause_->setInterval(kSheetCountPauseMs);
    connect(countPause_, &QTimer::timeout, this, [this] { TellSheets(); });
}

void PrintController::ChecksChanged(bool byUser)
{
    // The list also tells changes of its rows' looks; only another set of
    // checked reports counts again.
    std::vector<std::string> checked = CheckedNames(rows_());
    if (byUser && checked == checkedCounted_)
        return;
    checkedCounted_ = std::move(checked);
    CountAgain(byUser);
}

void PrintController::CountAgain(bool tell)
{
    tellNote_ = tell;
    countPause_->start();
}

void PrintController::TellSheets()
{
    if (!controls_.printButton->isEnabled()) {
        // A job under way: counted again at its end, with its own note left
        // in sight.
        tellNote_ = false;
        countPause_->start();
        return;
    }
    if (state_.day.Making) {
        // The report files are still being made behind the window: a file
        // half written would be counted short, so the count waits for them.
        countPause_->start();
        return;
    }
    QString tip = "Prints the checked reports (Ctrl+P)";
    QString note;
    const std::vector<ReportRow> rows = rows_();
    if (!AnyChecked(rows)) {
        note = "PRINT: no report is checked.";
    } else {
        try {
            const std::uint64_t sheets =
                CountCheckedSheets(state_.BaseFolder, rows, state_.Print.mode,
                                   pclOptions_ ? pclOptions_->Paper() : PaperOptions{});
            const QString printer = QString::fromStdString(printers_.CurrentDeviceName());
            const QString count = QString::fromStdString(SheetsText(sheets, printers_.Settings().copies));
            const std::string_view mode = PrintModeAt(state_.Print.mode).label;
            // No printer at all: PRINT then tells that itself.
            const QString to = printer.isEmpty() ? QString() : " to " + printer;
            tip += QString(": %1 in %2%3")
                       .arg(count, QString::fromLatin1(mode.data(), static_cast<qsizetype>(mode.size())).simplified(),
                            to);
            note = QString("PRINT would send %1%2.").arg(count, to);
        } catch (const std::exception&) {
            // A report gone, a file that cannot be read: PRINT itself tells it.
        }
    }
    controls_.printButton->setToolTip(tip);
    if (tellNote_ && !note.isEmpty())
        ShowStatusNote(&window(), note);
    tellNote_ = false;
}

PrintController::~PrintController() = default;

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
    if (!AnyChecked(rows) || !PrinterReady(&window(), printers_))
        return;

    const PrintStamp stamp = MakePrintStamp(Now());
    PrintLogEntry entry = LogEntry(PrintLogEntry::What::Checked, CheckedNames(rows));
    SendAndFollow(Cell::Shows, entry, [&](SheetOutput& printer) {
        PrintCheckedReports(
            state_.BaseFolder, rows, stamp, state_.Print.mode,
            [&] {
                ShowPrintStatus(controls_.statusCell, "----");
                return entry.paper = state_.Print.paper = pclOptions_ ? pclOptions_->Paper() : PaperOptions{};
            },
            printer, progress);
    });
}

PrintLogEntry PrintController::LogEntry(PrintLogEntry::What what, std::vector<std::string> reports) const
{
    const LocalTime now = Now();
    PrintLogEntry entry;
    entry.date = LogDate(now);
    entry.time = LogTime(now);
    entry.what = what;
    entry.mode = state_.Print.mode;
    entry.paper = state_.Print.paper;
    entry.reports = std::move(reports);
    return entry;
}

void PrintController::Record(const PrintLogEntry& entry)
{
    // The log is the user's record, not the job: a log that cannot be
    // written is told, and the job goes on.
    Guarded(&window(), [&] { RecordPrintJob(state_.Path(kPrintLogFile), entry); });
}

void PrintController::PrintLogClick()
{
    const std::string date = LogDate(Now());
    std::vector<PrintLogEntry> today;
    for (PrintLogEntry& entry : ReadPrintLog(state_.Path(kPrintLogFile)))
        if (entry.date == date)
            today.push_back(std::move(entry));
    TPrintLogForm form(std::move(today), &window());
    if (form.exec() != QDialog::Accepted || !form.SendAgain())
        return;
    const PrintLogEntry again = *form.SendAgain();
    RunJob([this, again](Progress& progress) { SendAgain(again, progress); });
}

void PrintController::SendAgain(const PrintLogEntry& old, Progress& progress)
{
    JobUnderWay job(controls_.printButton);
    if (!PrinterReady(&window(), printers_))
        return;
    // The same reports in the same mode and paper, on the current printer.
    PrintLogEntry entry = LogEntry(old.what, old.reports);
    entry.mode = old.mode;
    entry.paper = old.paper;
    if (old.what == PrintLogEntry::What::View) {
        // The file that was on view, as long as it is one of the folder tree.
        const std::string path = old.reports.empty() ? std::string() : old.reports.front();
        if (path.rfind(state_.BaseFolder, 0) != 0 || path.find("/../") != std::string::npos)
            throw std::runtime_error("Cannot send the job again: " + path + " is not a file of the folder tree.");
        SendAndFollow(Cell::Left, entry, [&](SheetOutput& printer) {
            RunPrintJob(state_.BaseFolder, [&] {
                WriteViewPrintFile(state_.BaseFolder, path, progress);
                ModeJob(state_.BaseFolder, old.mode, old.paper, progress).SendTo(printer, progress);
            });
        });
        return;
    }
    std::vector<ReportRow> rows;
    for (const std::string& name : old.reports)
        rows.push_back({name, true});
    const PrintStamp stamp = MakePrintStamp(Now());
    SendAndFollow(Cell::Shows, entry, [&](SheetOutput& printer) {
        PrintCheckedReports(
            state_.BaseFolder, rows, stamp, old.mode,
            [&] {
                ShowPrintStatus(controls_.statusCell, "----");
                return old.paper;
            },
            printer, progress);
    });
}

void PrintController::PrintCurrentView(Progress& progress)
{
    JobUnderWay job(controls_.printButton);
    if (!PrinterReady(&window(), printers_))
        return;
    SendAndFollow(Cell::Left, LogEntry(PrintLogEntry::What::View, {state_.CurrentViewFile}), [&](SheetOutput& printer) {
        RunPrintJob(state_.BaseFolder, [&] {
            WriteViewPrintFile(state_.BaseFolder, state_.CurrentViewFile, progress);
            ModeJob(state_.BaseFolder, state_.Print.mode, state_.Print.paper, progress).SendTo(printer, progress);
        });
    });
}

void PrintController::SendAndFollow(Cell cell, const PrintLogEntry& logged,
                                    const std::function<void(SheetOutput&)>& send)
{
    CurrentPrinterOutput printer(printers_,
                                 [this, cell](const FollowedJob& job) { ShowJob(SendingStatus(job), cell); });
    // `logged` may learn the job's paper while it is composed.
    auto entryOf = [&printer, &logged](const JobStatus& status) {
        PrintLogEntry entry = logged;
        entry.Take(printer.Job(), status);
        return entry;
    };
    try {
        send(printer);
    } catch (const WorkCancelled&) {
        if (cell == Cell::Shows)
            ShowPrintStatus(controls_.statusCell, "");
        throw;
    } catch (const std::exception& e) {
        if (cell == Cell::Shows)
            ShowPrintStatus(controls_.statusCell, "");
        // A job that did not go out is kept in the day's log, to be sent again.
        Record(entryOf(NotSentStatus(e.what())));
        throw;
    }
    if (cell == Cell::Shows)
        ShowPrintStatus(controls_.statusCell, "-OK-");
    ShowStatusNote(&window(), printer.Outcome());

    const FollowedJob sent = printer.Job();
    if (sent.job.id == 0)
        return;
    PrintLogEntry entry = entryOf(SentStatus(sent));
    Record(entry);
    // Jobs that have ended are forgotten; the newest job has the cell.
    std::erase_if(followed_, [](const std::unique_ptr<JobFollower>& f) { return f->status().Ended(); });
    // An older job still tells how it ended, in the note.
    const int number = ++jobsFollowed_;
    followed_.push_back(std::make_unique<JobFollower>(sent, [this, cell, number, entry](const JobStatus& status) mutable {
        if (number == jobsFollowed_)
            ShowJob(status, cell);
        else if (status.Ended())
            ShowStatusNote(&window(), QString::fromStdString("PRINT: " + status.text + "."));
        // The log keeps each step of the job's way, not every sheet.
        if (status.step != entry.status.step || status.Ended()) {
            entry.status = status;
            Record(entry);
        }
    }));
}

void PrintController::ShowJob(const JobStatus& status, Cell cell)
{
    // The one place where the window shows a print job's way to paper.
    // The newest job's way stays in the status bar's job place until the
    // next job replaces it; the note beside it is left to the commands.
    if (cell == Cell::Shows)
        ShowPrintStatus(controls_.statusCell, status.cell);
    ShowJobState(&window(), QString::fromStdString("PRINT: " + status.text + "."));
}

void PrintController::Preview(const std::vector<ReportRow>& rows, Progress& progress)
{
    RequireChecked(rows);
    WithModeSheets(state_, pclOptions_, rows, progress, [this, &progress, &rows](const ModeSheets& sheets) {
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
            command([this, &sheets, &progress, rows](QWidget* preview) {
                JobUnderWay job(controls_.printButton);
                if (!PrinterReady(preview, printers_))
                    return;
                state_.Print.paper = pclOptions_ ? pclOptions_->Paper() : PaperOptions{};
                SendAndFollow(Cell::Shows, LogEntry(PrintLogEntry::What::Checked, CheckedNames(rows)),
                              [&](SheetOutput& printer) {
                    ShowPrintStatus(controls_.statusCell, "----");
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

std::string PrintController::StillWaitingNote() const
{
    std::vector<const JobFollower*> waiting;
    for (const auto& follower : followed_)
        if (!follower->status().Ended())
            waiting.push_back(follower.get());
    if (waiting.empty())
        return {};
    if (waiting.size() == 1)
        return "The print job on " + waiting[0]->job().job.device + " is not done yet (" +
               waiting[0]->status().text + "): the print scheduler keeps it and prints it when it can.";
    return std::to_string(waiting.size()) +
           " print jobs are not done yet: the print scheduler keeps them and prints them when it can.";
}

void PrintController::ShowPrintMode()
{
    const std::string_view text = PrintModeAt(state_.Print.mode).label;
    controls_.modeLabel->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    controls_.modeUpDown->setPosition(UpDownPositionOf(state_.Print.mode));
    if (controls_.modeSketch)
        controls_.modeSketch->ShowMode(state_.Print.mode);
}

void PrintController::FontSelectClick()
{
    state_.Print.mode = PrintModeAtUpDown(controls_.modeUpDown->position());
    ShowPrintMode();
    controls_.printButton->setEnabled(true);
    // A new mode is stored with the paper of the PCL printer options.
    state_.Print.paper = pclOptions_ ? pclOptions_->Paper() : PaperOptions{};
    state_.settings.Print = state_.Print;
    CountAgain(true);
}

void PrintController::SpinFontDblClick()
{
    if (PrintModeAt(state_.Print.mode).family == PrintFamily::Pcl) {
        if (pclOptions_)
            pclOptions_->exec();
        CountAgain(true);  // legal paper holds more lines a panel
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
    CountAgain(true);
}

}  // namespace fv
