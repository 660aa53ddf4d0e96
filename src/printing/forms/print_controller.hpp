#pragma once
// The print commands of the main window: PRINT of the checked reports (its
// button and Ctrl+P), the report on view alone, the print preview and the PDF
// file of what PRINT would print, the print-mode up-down with its label, and
// the printer options the label opens. The window hands over its print
// controls and the rows of its report list; the controller does the rest.
#include "platform/core/progress.hpp"
#include "platform/widgets/window_controller.hpp"
#include "printing/print_log.hpp"
#include "state/report_row.hpp"

#include <QList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace fv {

struct RunState;
class ClickLabel;
class JobFollower;
class SheetOutput;
struct JobStatus;
class PrinterList;
class PrintModeSketch;
class TPrinterXForm;
class UpDown;

class PrintController : public WindowController {
    Q_OBJECT
public:
    // The main window's print controls.
    struct Controls {
        QPushButton* printButton = nullptr;  // PRINT, disabled while a job runs
        QLabel* statusCell = nullptr;        // "----" while a PRINT runs, "-OK-" once it is done
        ClickLabel* modeLabel = nullptr;     // the mode's display text; a click opens the printer options
        UpDown* modeUpDown = nullptr;        // position = last mode - mode
        PrintModeSketch* modeSketch = nullptr;  // the mode's sheet and panels, drawn
    };

    // Prints on the current printer of `printers` the rows that `rows`
    // gives; the PCL printer options give the legal and duplex choices.
    // Prompts open over `window`.
    PrintController(RunState& state, PrinterList& printers, TPrinterXForm* pclOptions, Controls controls,
                    ListedRows rows, QWidget& window, WindowJobs& jobs);
    ~PrintController() override;

    // "&Print Options..." (Ctrl+Shift+P), what a click on the mode label opens.
    QAction* PrintOptionsCommand() const { return printOptions_; }
    // "PRINT Current View  Only", "Preview" and "Save as PDF...", in that order.
    QList<QAction*> ViewCommands() const { return {printView_, preview_, savePdf_}; }
    // "Today's Print Jobs...": the day's print log, for the Archive menu.
    QAction* PrintLogCommand() const { return printLog_; }
    // Ctrl+P: PRINT, as its button (which is greyed while a job runs).
    QAction* PrintKey() const { return printKey_; }

    // Shows the current print mode in the label and the up-down.
    void ShowPrintMode();

    // For the close: one line on the jobs sent from this window that the
    // scheduler has not finished yet (they stay there, not cancelled); empty
    // when there is none.
    std::string StillWaitingNote() const;
    // The checks of the list changed (by the user, or a new day listed):
    // after a short pause the sheets a PRINT would send are counted and
    // shown in PRINT's tooltip ("Prints the checked reports (Ctrl+P): 12
    // sheets in WIN Portrait 7pt to Laser") and, for a change the user
    // made, in the status bar's note ("PRINT would send 12 sheets to
    // Laser."). A new mode or printer counts again the same way.
    void ChecksChanged(bool byUser);

private:
    // The events of the print controls and commands; the print jobs run as
    // the window's jobs.
    void PrintButtonClick();
    void Quickie();
    void PreviewClick();
    void SaveAsPdfClick();
    // The up-down moved: its position chooses the mode, and the settings word
    // takes the mode and the PCL options' paper.
    void FontSelectClick();
    // The mode label was clicked: the printer set-up (driver modes) or the
    // PCL printer options (PCL modes).
    void SpinFontDblClick();
    void PrintKeyPress();
    // The day's print log; a job chosen there with "Send Again" is sent
    // again as one of the window's jobs.
    void PrintLogClick();
    // Counts the sheets again after the pause; tell: with a note.
    void CountAgain(bool tell);
    // Counts the sheets of a PRINT now and tells them (see ChecksChanged);
    // while a job runs, it waits for the job's end.
    void TellSheets();

    // Each job tells progress how far it has come and stops when it says so
    // (WorkCancelled goes on): the work files are gone, no job of it is left
    // on the queue and no part of a PDF file at its name, and the status
    // cell is blank.

    // PRINT: the checked reports in list order, stamped. A note says how
    // many sheets went to which printer.
    void PrintChecked(const std::vector<ReportRow>& rows, Progress& progress);
    // "PRINT Current View  Only": the file on view as it is, with the same note.
    void PrintCurrentView(Progress& progress);
    // A job of the day's log that did not print, again: the same reports
    // (or the file that was on view) in the same mode and paper, on the
    // current printer, followed and logged as a new job.
    void SendAgain(const PrintLogEntry& old, Progress& progress);
    // The print preview of what PRINT would print now; with no report
    // checked it throws "No report is checked." (shown by the event guard).
    void Preview(const std::vector<ReportRow>& rows, Progress& progress);
    // The same sheets into a PDF file the user names; a note says where.
    void SaveAsPdf(const std::vector<ReportRow>& rows, Progress& progress);

    // Whether a job's way to paper shows in the status cell (PRINT and the
    // preview's Print) or is left to the note (the report on view).
    enum class Cell { Shows, Left };
    // Sends a job to the current printer: "----" in the status cell while it
    // is composed and sent, "-OK-" and a note of where the sheets went once
    // the scheduler has it, then the job followed there until it ends. A job
    // that did not go out (it failed or was cancelled) leaves no sign that it
    // ran.
    // The job goes into the day's print log (`logged` gives its reports,
    // mode and paper) once it went out or failed, and again at each step of
    // its way.
    void SendAndFollow(Cell cell, const PrintLogEntry& logged, const std::function<void(SheetOutput&)>& send);
    // A log entry made now for a job of the current mode and paper.
    PrintLogEntry LogEntry(PrintLogEntry::What what, std::vector<std::string> reports) const;
    void Record(const PrintLogEntry& entry);
    // Shows where a job is: the status cell's letters and the note.
    void ShowJob(const JobStatus& status, Cell cell);

    RunState& state_;
    PrinterList& printers_;
    TPrinterXForm* pclOptions_;
    Controls controls_;
    ListedRows rows_;
    QAction* printOptions_;
    QAction* printView_;
    QAction* preview_;
    QAction* savePdf_;
    QAction* printKey_;
    QAction* printLog_;
    std::vector<std::unique_ptr<JobFollower>> followed_;
    int jobsFollowed_ = 0;
    QTimer* countPause_;
    bool tellNote_ = false;
    std::vector<std::string> checkedCounted_;  // the checked reports last counted
};

}  // namespace fv
