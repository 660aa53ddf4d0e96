#pragma once
// The print commands of the main window: PRINT of the checked reports (its
// button and Ctrl+P), the report on view alone, the print preview and the PDF
// file of what PRINT would print, the print-mode up-down with its label, and
// the printer options the label opens. The window hands over its print
// controls and the rows of its report list; the controller does the rest.
#include "platform/core/progress.hpp"
#include "platform/widgets/window_controller.hpp"
#include "state/report_row.hpp"

#include <QList>

#include <string>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QWidget;

namespace fv {

struct RunState;
class ClickLabel;
class PrinterList;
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
    };

    // Prints on the current printer of `printers` the rows that `rows`
    // gives; the PCL printer options give the legal and duplex choices.
    // Prompts open over `window`.
    PrintController(RunState& state, PrinterList& printers, TPrinterXForm* pclOptions, Controls controls,
                    ListedRows rows, QWidget& window, WindowJobs& jobs);

    // "&Print Options..." (Ctrl+Shift+P), what a click on the mode label opens.
    QAction* PrintOptionsCommand() const { return printOptions_; }
    // "PRINT Current View  Only", "Preview" and "Save as PDF...", in that order.
    QList<QAction*> ViewCommands() const { return {printView_, preview_, savePdf_}; }
    // Ctrl+P: PRINT, as its button (which is greyed while a job runs).
    QAction* PrintKey() const { return printKey_; }

    // Shows the current print mode in the label and the up-down.
    void ShowPrintMode();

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

    // Each job tells progress how far it has come and stops when it says so
    // (WorkCancelled goes on): the work files are gone, no job of it is left
    // on the queue and no part of a PDF file at its name, and the status
    // cell is blank.

    // PRINT: the checked reports in list order, stamped. A note says how
    // many sheets went to which printer.
    void PrintChecked(const std::vector<ReportRow>& rows, Progress& progress);
    // "PRINT Current View  Only": the file on view as it is, with the same note.
    void PrintCurrentView(Progress& progress);
    // The print preview of what PRINT would print now; with no report
    // checked it throws "No report is checked." (shown by the event guard).
    void Preview(const std::vector<ReportRow>& rows, Progress& progress);
    // The same sheets into a PDF file the user names; a note says where.
    void SaveAsPdf(const std::vector<ReportRow>& rows, Progress& progress);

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
};

}  // namespace fv
