#pragma once
// The main window: the race date, the report list with its check buttons, the
// print controls, the viewer, the find bar and the menu bar. Each command goes
// to the unit that does it (printing, the schedule, the archive, the editor,
// the finder) through the event guard; the window keeps its controls, the
// list and what the viewer shows. The program entry shows the started day in
// it and hands it the shut-down to run when it closes.
#include "intake/catalogue.hpp"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace fv {

struct ReportKind;
struct RunState;
class FindBar;
class FindController;
class PrintController;
class PrinterList;
class DayFileController;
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
    // are made; the command units are made with them.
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
    // Lists a day and shows its first row's report.
    void ShowDay(const Catalogue& listing);
    // Shows a day taken in (at start-up or from a day file): its race date,
    // its list and first report, or what to do when there is no day.
    void ShowNewDay(const Catalogue& listing);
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

    // Events of the controls and the menu.
    void ReportBoxClick();
    void ReportListBoxKeyPress();
    void CheckAllClick();
    void ClearAllClick();
    void ListBox1MouseDown();
    void WTFClick();
    // A help page of the "?" menu: the page of a report kind.
    void WTFClickKind(const ReportKind& kind);
    // F1: the help page of the kind of the report on view.
    void HelpForViewClick();
    void OptionsMenuClick();
    void PrintButtonClick();
    void Quickie();
    void FontSelectClick();
    void SpinFontDblClick();
    void PrintSimoClick();
    void optionsClick();
    void SaveButtonClick();
    void LoadButtonClick();
    void OpenDayFileClick();
    void MenuEditClick();
    void PreviewClick();
    void SaveAsPdfClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    // Names a menu command and runs its handler through the event guard.
    QAction* Command(QAction* action, const char* name, void (TMainForm::*handler)());
    // The commands that wait while a long command runs.
    void ListJobDisturbers();

    RunState& state_;
    PrinterList& printers_;
    bool cleanedUp_ = false;
    bool closeWhenStarted_ = false;
    int LastMark = -1;
    int PrevMark = -1;
    Dialogs dialogs_;
    std::function<void()> shutDown_;
    std::unique_ptr<PrintController> print_;
    std::unique_ptr<ScheduleController> schedule_;
    FindController* find_ = nullptr;
    DayFileController* dayFiles_ = nullptr;
    QAction* openDayFile_ = nullptr;
    // The long commands (printing, the preview and PDF, loading a day), one
    // at a time, with progress and Cancel.
    std::unique_ptr<WindowJobs> jobs_;
    QMenu* helpMenu_ = nullptr;

    QLabel* RaceDate;
    ReportList* ReportListBox;
    QPushButton* checkALL;
    QPushButton* clearALL;
    QListWidget* ListBox1;
    QPushButton* PrintButton;
    QLabel* SpinFont;
    UpDown* FontSelect;
    QLabel* IDlabel;
    QLabel* PrintStatus;
    QPushButton* PrintSimo;
    QPushButton* options;
    ReportView* MainMemo;
    FindBar* FindPanel;
};

}  // namespace fv
