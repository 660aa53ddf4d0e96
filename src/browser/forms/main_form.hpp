#pragma once
// The main window: the race date, the report list with its check buttons, the
// print controls, the viewer and the menu bar. The program entry runs start-up
// once the windows exist and hands the main window the shut-down to run when
// it closes.
#include "state/run_state.hpp"
#include "intake/catalogue.hpp"

#include <QMainWindow>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QMenu;
class QAction;

namespace fv {

class FindBar;
class ReportList;
class UpDown;
struct ReportItem;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(RunState& state, QWidget* parent = nullptr);

    RunState& state() { return state_; }
    ReportList& reportList() { return *ReportListBox; }

    // What start-up and the other windows do to the main window.
    void SetRaceDate(const std::string& text);
    void SetIdLabel(const std::string& text);
    void ShowPrintMode();
    void SetPrintButtonEnabled(bool enabled);
    void FillReportList(const Catalogue& catalogue);
    // Lists the day again from the report names and the settings.
    void RebuildReportList();
    void ApplyDefaultChecks();
    // Shows BaseFolder + name in the viewer if that file exists; otherwise
    // nothing changes.
    void ShowInViewer(const std::string& name);
    // Puts a file's whole text into the viewer without making it the current view.
    void LoadViewer(const std::string& path);
    std::string ViewerText() const;

    // Event handlers.
    void ReportBoxClick();
    void ReportListBoxKeyPress();
    void CheckAllClick();
    void ClearAllClick();
    void ListBox1MouseDown();
    void WTFClick();
    void WTFClickA();
    void WTFClickE();
    void OptionsMenuClick();

    // Print jobs and print modes (main_form_print.cpp).
    void PrintButtonClick();
    void Quickie();
    void FontSelectClick();
    void SpinFontDblClick();
    // The simulcast schedule (main_form_schedule.cpp).
    void PrintSimoClick();
    void optionsClick();
    // Archive save and load, the scratch editor (main_form_archive.cpp).
    void SaveButtonClick();
    void LoadButtonClick();
    void MenuEditClick();
    // Print preview and PDF output (main_form_preview.cpp).
    void PreviewClick();
    void SaveAsPdfClick();
    // Find in the report on view and in every listed report (main_form_find.cpp).
    void FindClick();
    void FindAllClick();
    void FindCloseClick();
    void FindNextClick();
    void FindPreviousClick();
    void FindHitActivated(int report, int line);

    // The dialogs the main window opens (handed over once, when the windows
    // are made).
    struct Dialogs {
        class TOptionsForm* options = nullptr;
        class TEditForm* edit = nullptr;
        class TPrinterXForm* printerX = nullptr;
        class TSimoOpts* simoOpts = nullptr;
    };
    void SetDialogs(const Dialogs& dialogs) { dialogs_ = dialogs; }
    const Dialogs& dialogs() const { return dialogs_; }
    // What closing the main window runs, once (the program's shut-down).
    void SetShutDown(std::function<void()> shutDown) { shutDown_ = std::move(shutDown); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    // Names a menu command and runs its handler through the event guard.
    void Command(QAction* action, const char* name, void (TMainForm::*handler)());
    // The report list's items with their check marks, as PRINT takes them
    // (main_form_print.cpp).
    std::vector<ReportItem> PrintItems() const;
    // The find bar (main_form_find.cpp).
    void BuildFind();
    void OpenFindBar();
    void FitFindBar();
    void FindViewHits();
    void SearchView();
    // The next or previous hit in the report on view, or the first of the
    // text just typed.
    void StepViewHit(bool forward);
    void ShowViewHit(int index, bool wrapped);
    void HighlightViewHits();
    void ListReportHits();

    RunState& state_;
    bool cleanedUp_ = false;
    int LastMark = -1;
    int PrevMark = -1;
    Dialogs dialogs_;
    std::function<void()> shutDown_;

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
    QPlainTextEdit* MainMemo;

    FindBar* FindPanel = nullptr;
    QSize findClosedSize_;  // the window's size with the bar closed
    int findBarTop_ = 0;
    std::vector<int> viewHits_;  // where each hit in the report on view starts
    int viewHitLength_ = 0;
    int viewHit_ = -1;           // the current one
};

}  // namespace fv
