#pragma once
// The main window: the race date, the report list with its check buttons, the
// print controls, the viewer, the find bar and the menu bar. The window keeps
// its controls, the list and what the viewer shows; each feature's
// controller (the day file, the archive, printing, the schedule, the editor,
// the options, the help, finding) makes its own commands, which the window
// places in its menus, and answers them and the controls the window hands it.
// The program entry shows the started day in it and hands it the shut-down to
// run when it closes.
#include "intake/catalogue.hpp"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace fv {

struct RunState;
class ArchiveController;
class ClickLabel;
class DayFileController;
class EditorController;
class FindBar;
class FindController;
class HelpController;
class OptionsController;
class PressBox;
class PrintController;
class PrinterList;
class ReportList;
class ReportView;
class ScheduleController;
class TEditForm;
class TOptionsForm;
class TPrinterXForm;
class TSimoOpts;
class UpDown;
class WindowJobs;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Prints on the current printer of `printers`.
    TMainForm(RunState& state, PrinterList& printers, QWidget* parent = nullptr);
    ~TMainForm() override;

    RunState& state() { return state_; }
    ReportList& reportList() { return *ReportListBox; }

    // The dialogs the main window opens, handed over once when the windows
    // are made; the feature controllers are made with them, and the menus
    // and the window's size once the controllers have made their commands.
    struct Dialogs {
        TOptionsForm* options = nullptr;
        TEditForm* edit = nullptr;
        TPrinterXForm* printerX = nullptr;
        TSimoOpts* simoOpts = nullptr;
    };
    void SetDialogs(const Dialogs& dialogs);
    // What closing the main window runs, once (the program's shut-down). It
    // is handed over once start-up is done; a close asked for before (a
    // request to stop that came during start-up) closes the window then.
    void SetShutDown(std::function<void()> shutDown);

    // Shows what start-up reached: the caption, the user ID, the race date,
    // the print mode and the day's report list with its first report.
    void ShowStart(const Catalogue& listing);
    // Fills the report list with the catalogue's rows, marks and selection.
    void FillReportList(const Catalogue& catalogue);
    // A race-data file named from outside the window (the command line, a
    // second start): opened as "Open Day File..." does, the window brought
    // to the front first when asked (a second start's file).
    void OpenDayFileFromOutside(const std::string& path, bool bringToFront = true);
    // Such a file waits to be opened until nothing else is asked or done.
    bool DayFileFromOutsideWaiting() const;
    // Shows BaseFolder + name in the viewer if that file exists, as the
    // current view; otherwise nothing changes.
    void ShowInViewer(const std::string& name);
    std::string ViewerText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    // Lists a day and shows its first row's report.
    void ShowDay(const Catalogue& listing);
    // Shows a day taken in (at start-up or from a day file): its race date,
    // its list and first report, or what to do when there is no day.
    void ShowNewDay(const Catalogue& listing);

    // Events of the report list and its check buttons.
    void ReportBoxClick();
    void ReportListBoxKeyPress();
    void CheckAllClick();
    void ClearAllClick();

    RunState& state_;
    PrinterList& printers_;
    bool cleanedUp_ = false;
    bool closeWhenStarted_ = false;
    int LastMark = -1;
    int PrevMark = -1;
    std::function<void()> shutDown_;
    // The long commands (printing, the preview and PDF, loading a day), one
    // at a time, with progress and Cancel.
    std::unique_ptr<WindowJobs> jobs_;

    // The feature controllers, children of the window.
    DayFileController* dayFiles_ = nullptr;
    ArchiveController* archive_ = nullptr;
    PrintController* print_ = nullptr;
    ScheduleController* schedule_ = nullptr;
    EditorController* editor_ = nullptr;
    OptionsController* options_ = nullptr;
    HelpController* help_ = nullptr;
    FindController* find_ = nullptr;

    QLabel* RaceDate;
    ReportList* ReportListBox;
    QPushButton* checkALL;
    QPushButton* clearALL;
    PressBox* ListBox1;
    QPushButton* PrintButton;
    ClickLabel* SpinFont;
    UpDown* FontSelect;
    QLabel* IDlabel;
    QLabel* PrintStatus;
    QPushButton* PrintSimo;
    QPushButton* options;
    ReportView* MainMemo;
    FindBar* FindPanel;
};

}  // namespace fv
