#pragma once
// The print commands of the main window: PRINT of the checked reports, the
// report on view alone, the print preview and the PDF file of what PRINT
// would print, the print-mode up-down with its label, and the printer options
// the label opens. The window hands over its print controls and the rows of
// its report list; the unit does the rest.
#include "platform/core/progress.hpp"
#include "state/report_row.hpp"

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace fv {

struct RunState;
class PrinterList;
class TPrinterXForm;
class UpDown;

class PrintController {
public:
    // The main window's print controls.
    struct Controls {
        QPushButton* printButton = nullptr;  // disabled while a job runs
        QLabel* statusCell = nullptr;        // "----" while a PRINT runs, "-OK-" once it is done
        QLabel* modeLabel = nullptr;         // the mode's display text
        UpDown* modeUpDown = nullptr;        // position = last mode - mode
    };

    // Prints on the current printer of `printers`; the PCL printer options
    // give the legal and duplex choices. Prompts open over `window`.
    PrintController(RunState& state, PrinterList& printers, TPrinterXForm* pclOptions, Controls controls,
                    QWidget* window);

    // Each job tells progress how far it has come and stops when it says so
    // (WorkCancelled goes on): the work files are gone, no job of it is left
    // on the queue and no part of a PDF file at its name, and the status
    // cell is blank.

    // PRINT: the checked reports in list order, stamped. A note says how
    // many sheets went to which printer.
    void PrintChecked(const std::vector<ReportRow>& rows, Progress& progress = NoProgress());
    // "PRINT Current View  Only": the file on view as it is, with the same note.
    void PrintCurrentView(Progress& progress = NoProgress());
    // The print preview of what PRINT would print now; with no report
    // checked it throws "No report is checked." (shown by the event guard).
    void Preview(const std::vector<ReportRow>& rows, Progress& progress = NoProgress());
    // The same sheets into a PDF file the user names; a note says where.
    void SaveAsPdf(const std::vector<ReportRow>& rows, Progress& progress = NoProgress());

    // Shows the current print mode in the label and the up-down.
    void ShowPrintMode();
    // The up-down moved: its position chooses the mode, and the settings word
    // takes the mode and the PCL options' paper.
    void ModeStepped();
    // The mode label was clicked: the printer set-up (driver modes) or the
    // PCL printer options (PCL modes).
    void OpenPrinterOptions();

private:
    RunState& state_;
    PrinterList& printers_;
    TPrinterXForm* pclOptions_;
    Controls controls_;
    QWidget* window_;
};

}  // namespace fv
