/*
 * Builds the main window from widgets at fixed pixel places and connects them with the feature
 * controllers. The constructor makes the controls; SetDialogs then makes the controllers, the
 * menus and the final size, and has to run before ShowStart, which already calls the print
 * controller. A chosen report travels as a row number to its name in the list, then through
 * ShowInViewer to a path that is stored in the run state and loaded into the viewer. The
 * controllers share that run state, the window's WindowJobs and callbacks into the window, so a
 * listing made elsewhere comes back through ShowDay or ShowNewDay. Closing passes through
 * closeEvent, which may put it off until a job has ended or SetShutDown has been called.
 */
#include "browser/window/forms/main_form.hpp"

#include "browser/archive/forms/archive_controller.hpp"
#include "browser/day/forms/day_file_controller.hpp"
#include "browser/editor/forms/editor_controller.hpp"
#include "browser/find/forms/find_bar.hpp"
#include "browser/find/forms/find_controller.hpp"
#include "browser/help/forms/help_controller.hpp"
#include "browser/list/forms/report_list.hpp"
#include "browser/options/forms/options_controller.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/click_targets.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/widgets/menu_spacer.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/screen_place.hpp"
#include "platform/widgets/text_view.hpp"
#include "platform/widgets/up_down.hpp"
#include "platform/widgets/work_progress.hpp"
#include "printing/forms/print_controller.hpp"
#include "printing/print_modes.hpp"
#include "schedule/forms/schedule_controller.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace fv {

namespace {

// The size of the area below the menu bar; SetDialogs adds the bar's own height to it.
constexpr int kClientWidth = 984;
constexpr int kClientHeight = 542;

// Hands back the widget under its own type, so that one expression can create, name, place and
// store it. The coordinates count from the parent's top left corner, and no layout moves the
// widget afterwards.
template <class W>
W* Place(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Works on a copy: the caller has to set the returned font on the widget for it to show.
QFont BoldFont(QFont font)
{
    font.setBold(true);
    return font;
}

}  // namespace

TMainForm::TMainForm(RunState& state, PrinterList& printers, QWidget* parent)
    : QMainWindow(parent), state_(state), printers_(printers), jobs_(std::make_unique<WindowJobs>(this))
{
    setObjectName("MainForm");
    BuildControls();
    // Qt hides a window whose flags change, so they are set here, before it is first shown.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

// Defined here because the header only declares WindowJobs, and the unique_ptr needs the complete
// type to delete it.
TMainForm::~TMainForm() = default;

void TMainForm::BuildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);

    MainMemo = Place(new ReportView(client), "MainMemo", 270, 0, 666, 545);
    MainMemo->setFocusPolicy(Qt::StrongFocus);
    MainMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StyleReportTextViewOnWindow(MainMemo, Qt::black);
    MainMemo->setPlainText(kViewerRuler);
    MainMemo->setAccessibleName("Report on view");
    MainMemo->setAccessibleDescription("The arrow keys and Page Up and Page Down move through its lines.");

    RaceDate = Place(new QLabel(kNoRaceDateText, client), "RaceDate", 0, 0, 270, 30);
    RaceDate->setAlignment(Qt::AlignCenter);
    RaceDate->setFont(BoldFont(RaceDate->font()));

    ReportListBox = Place(new ReportList(client), "ReportListBox", 0, 30, 270, 300);
    ReportListBox->setAccessibleName("Reports");
    ReportListBox->setAccessibleDescription(
        "Selecting a report shows it. Space checks or unchecks it for printing; Backspace marks the report and "
        "jumps back to the one marked before.");
    ConnectGuarded(ReportListBox, &ReportList::userSelected, this, [this] { ReportBoxClick(); });
    ConnectGuarded(ReportListBox, &ReportList::backspacePressed, this, [this] { ReportListBoxKeyPress(); });

    checkALL = Place(new QPushButton("Chec&k ALL", client), "checkALL", 0, 332, 90, 30);
    clearALL = Place(new QPushButton("Clea&r ALL", client), "clearALL", 90, 332, 90, 30);
    ConnectGuarded(checkALL, &QPushButton::clicked, this, [this] { CheckAllClick(); });
    ConnectGuarded(clearALL, &QPushButton::clicked, this, [this] { ClearAllClick(); });

    checkALL->setAccessibleDescription("Checks every report.");
    clearALL->setAccessibleDescription("Unchecks every report.");

    // Not a Tab stop: the "?" menu makes the shortcut from the keyboard.
    ListBox1 = Place(new PressBox(client), "ListBox1", 181, 332, 90, 90);
    ListBox1->setFocusPolicy(Qt::NoFocus);
    ListBox1->setAccessibleName("Desktop shortcut");
    ListBox1->setAccessibleDescription("A click makes the program's desktop shortcut again.");

    PrintButton = Place(new QPushButton("&PRINT", client), "PrintButton", 0, 364, 180, 62);
    PrintButton->setFont(BoldFont(PrintButton->font()));
    PrintButton->setToolTip("Prints the checked reports (Ctrl+P)");
    PrintButton->setAccessibleDescription("Prints the checked reports in the print mode below.");

    // Lies inside the print button's rectangle: x 69 to 111 is centred on the button's 0 to 180,
    // and y 410 to 419 falls within its 364 to 426. The transparent background lets the button
    // show around the text.
    PrintStatus = Place(new QLabel(client), "PrintStatus", 69, 410, 42, 9);
    QFont small("Small Fonts");
    // Set in pixels to match the label's height of 9, whatever the screen's resolution.
    small.setPixelSize(9);
    small.setBold(true);
    PrintStatus->setFont(small);
    PrintStatus->setAlignment(Qt::AlignCenter);
    PrintStatus->setStyleSheet("color: grey; background: transparent;");
    PrintStatus->setAccessibleDescription("Print status");
    // The label and the button are siblings, so their stacking order decides which one is seen.
    PrintStatus->raise();

    SpinFont = Place(new ClickLabel(client), "SpinFont", 0, 429, 169, 18);
    SpinFont->setFont(BoldFont(SpinFont->font()));
    SpinFont->setToolTip("CLICK for  More Options");
    SpinFont->setAccessibleDescription("The print mode. A click, or Ctrl+Shift+P, opens more print options.");
    FontSelect = Place(new UpDown(client), "FontSelect", 164, 428, 16, 20);
    // Positions run from 0 to kPrintModeCount - 1, and with wrapping a step past either end goes
    // on at the other.
    FontSelect->setRange(0, kPrintModeCount - 1);
    FontSelect->setWrap(true);
    FontSelect->setAccessibleName("Print mode");
    FontSelect->setAccessibleDescription("Up and Down choose the print mode.");
    // The position is first turned into a print mode by PrintModeAtUpDown and is not used as the
    // mode itself. The label goes over with its length because a string_view need not end in a
    // null; simplified() drops padding blanks.
    FontSelect->setValueText([](int position) {
        const std::string_view label = PrintModeAt(PrintModeAtUpDown(position)).label;
        return QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())).simplified();
    });

    IDlabel = Place(new QLabel("0000", client), "IDlabel", 181, 429, 88, 16);
    IDlabel->setAlignment(Qt::AlignCenter);

    auto* bevel = Place(new QFrame(client), "PrintBevel", 0, 449, 272, 1);
    bevel->setFrameShape(QFrame::HLine);

    PrintSimo = Place(new QPushButton("Print Simo Schedule", client), "PrintSimo", 30, 485, 210, 30);
    options = Place(new QPushButton("line spacing options", client), "options", 30, 515, 210, 20);
    PrintSimo->setAccessibleDescription("Prints the simulcast schedule of the checked reports' tracks.");
    options->setAccessibleDescription("The lines per page and the 2-up choice of the schedule print.");

    FindPanel = new FindBar(client);

    // The Tab chain: down the left strip, then the viewer, then the find bar
    // (made last) while it is open.
    QWidget* chain[] = {ReportListBox, checkALL, clearALL, PrintButton, FontSelect, PrintSimo, options, MainMemo};
    // Qt links two widgets per call, so the pairs go in from front to back: the eight widgets take
    // seven calls, each starting from the widget the last one placed.
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Call it once, after the constructor and before anything that reaches a controller, such as
// ShowStart or OpenDayFileFromOutside. The controllers come first, then the menus that hold their
// commands, then the size that depends on the menu bar.
void TMainForm::SetDialogs(const Dialogs& dialogs)
{
    WindowJobs& jobs = *jobs_;
    // Reads the list at the moment a controller asks, so the controller sees the rows of the day
    // shown then, not those present now.
    auto rows = [this] { return ReportListBox->Items(); };
    auto show = [this](const std::string& name) { ShowInViewer(name); };
    dayFiles_ = new DayFileController(
        state_, *MainMemo, [this](const Catalogue& listing) { ShowNewDay(listing); }, *this, jobs);
    // Goes to ShowDay, unlike the day file's callback: a listing from here leaves the race date
    // label alone and does not call DayShown.
    archive_ = new ArchiveController(
        state_, rows, [this](const Catalogue& listing) { ShowDay(listing); }, *this, jobs);
    print_ = new PrintController(state_, printers_, dialogs.printerX,
                                 PrintController::Controls{PrintButton, PrintStatus, SpinFont, FontSelect}, rows,
                                 *this, jobs);
    schedule_ = new ScheduleController(state_, printers_, dialogs.simoOpts, *MainMemo,
                                       ScheduleController::Controls{PrintSimo, options}, rows, *this, jobs);
    editor_ = new EditorController(state_, dialogs.edit, *ReportListBox, *MainMemo, *this, jobs);
    options_ = new OptionsController(state_, dialogs.options, *ReportListBox, show, *this, jobs);
    help_ = new HelpController(state_, HelpController::Controls{menuBar(), ListBox1}, show, *this, jobs);
    find_ = new FindController(
        state_, *FindPanel, *MainMemo, *ReportListBox,
        [this](int row) {
            // The row is selected first because ReportBoxClick takes no argument and reads the
            // selected row back from the list.
            ReportListBox->selectFromCode(row);
            ReportBoxClick();
        },
        *this, jobs);
    BuildMenu();
    // The bar's height is known once its items are in, hence after BuildMenu. With a hint of 22,
    // for example, the window becomes 984 by 564.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    CentreOnScreen(this);
}

// The menus hold the controllers' commands; while a long command runs, those
// that print, open a dialog or change the day wait (each controller says
// which), while browsing the list and the viewer, the help pages and finding
// stay open.
void TMainForm::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");
    bar->setAccessibleName("Menu bar");
    // Qt's own button for items that do not fit the bar is found by its internal object name, so
    // the code has to cope with not finding it.
    if (auto* overflow = bar->findChild<QToolButton*>("qt_menubar_ext_button"))
        overflow->setAccessibleName("More menu items");
    auto spacers = [bar](int n) {
        for (int i = 0; i < n; ++i)
            AddMenuBarSpacer(bar);
    };

    QMenu* fileMenu = bar->addMenu("&Archive");
    fileMenu->setObjectName("FileMenu");
    fileMenu->addAction(dayFiles_->OpenDayFileCommand());
    fileMenu->addSeparator();
    fileMenu->addActions(archive_->Commands());
    fileMenu->addSeparator();
    // What a click on the print-mode label opens.
    fileMenu->addAction(print_->PrintOptionsCommand());
    fileMenu->addSeparator();
    // Closing the window the normal way, so that the shut-down runs.
    QAction* quit = fileMenu->addAction("&Quit");
    quit->setObjectName("QuitMenu");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Takes the same road as the title bar's close button, through closeEvent.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    bar->addAction(editor_->EditCommand());
    bar->addAction(options_->OptionsCommand());
    spacers(12);
    bar->addMenu(help_->Menu());
    spacers(12);
    bar->addActions(print_->ViewCommands());
    spacers(4);

    // An action's shortcut works once the action belongs to a widget, so this one is added to the
    // window itself and not to a menu.
    addAction(print_->PrintKey());
    // F10 opens the menu bar, its first menu open; the arrow keys go on from there.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [bar, fileMenu] { bar->setActiveAction(fileMenu->menuAction()); });
}

// Expects a callable function: closeEvent takes an empty shutDown_ to mean that start-up is still
// running, and would put the close off again.
void TMainForm::SetShutDown(std::function<void()> shutDown)
{
    shutDown_ = std::move(shutDown);
    // A close was asked for during start-up. It is queued, so that the caller finishes first and
    // the close runs from the event loop, with shutDown_ already stored.
    if (closeWhenStarted_)
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

// Needs the controllers from SetDialogs. The print mode is shown before the day, whose list and
// first report come last.
void TMainForm::ShowStart(const Catalogue& listing)
{
    setWindowTitle(QString::fromStdString(MainCaption(state_.ProgramPath)));
    IDlabel->setText(Cp437ToQString("  " + state_.UserID + "  "));
    PrintButton->setEnabled(true);
    print_->ShowPrintMode();
    ShowNewDay(listing);
}

// DayShown comes last, when the date, the list and the viewer have been brought to the new day.
void TMainForm::ShowNewDay(const Catalogue& listing)
{
    const std::string date = state_.RaceDateText();
    RaceDate->setText(QString::fromLatin1(date.data(), static_cast<qsizetype>(date.size())));
    ShowDay(listing);
    if (dayFiles_)
        dayFiles_->DayShown();
}

void TMainForm::OpenDayFileFromOutside(const std::string& path, bool bringToFront)
{
    dayFiles_->OpenFromOutside(path, bringToFront);
}

bool TMainForm::DayFileFromOutsideWaiting() const
{
    return dayFiles_->FromOutsideWaiting();
}

// Changes the list alone; the viewer and CurrentViewFile stay as they are until ShowInViewer or
// ShowDay is called.
void TMainForm::FillReportList(const Catalogue& catalogue)
{
    ReportListBox->Fill(catalogue);
}

void TMainForm::ShowDay(const Catalogue& listing)
{
    FillReportList(listing);
    if (ReportListBox->itemCount() > 0) {
        // Row 0 is a report and not a blank in a list laid out by BuildCatalogue, since a block
        // starts with its first name.
        ShowInViewer(ReportListBox->itemText(0));
    } else {
        // Nothing of the day listed: nothing of the one before stays on view.
        state_.CurrentViewFile.clear();
        MainMemo->setPlainText(kViewerRuler);
    }
}

void TMainForm::ShowInViewer(const std::string& name)
{
    std::string path = state_.Path(name);
    // Empty names are ordinary here: the list fills out its columns with blank rows, and selecting
    // one keeps the present report on view.
    if (name.empty() || !FileExists(path))
        return;
    state_.CurrentViewFile = path;
    MainMemo->ShowFile(state_.CurrentViewFile);
}

std::string TMainForm::ViewerText() const
{
    return MainMemo->Bytes();
}

// Serves both a selection by the user and a jump by the find controller. A negative row means that
// nothing is selected.
void TMainForm::ReportBoxClick()
{
    int row = ReportListBox->selectedRow();
    if (row < 0)
        return;
    ShowInViewer(ReportListBox->itemText(row));
}

// Swaps between two marks, both -1 at first. Backspace on row 4 sets LastMark to 4 and stays
// there; Backspace on row 9 then makes PrevMark 4 and LastMark 9 and jumps to row 4; pressed again
// there, it jumps back to 9. The marks are row positions, not names, so after a new listing they
// may stand for other reports.
void TMainForm::ReportListBoxKeyPress()
{
    PrevMark = LastMark;
    LastMark = ReportListBox->selectedRow();
    if (PrevMark < 0)
        return;
    // After a rebuild the marked position may no longer be in the list.
    if (PrevMark >= ReportListBox->itemCount())
        return;
    ReportListBox->selectFromCode(PrevMark);
    ShowInViewer(ReportListBox->itemText(PrevMark));
}

void TMainForm::CheckAllClick()
{
    // Blank filler rows get false, so that no check mark stands on a row without a report.
    for (int row = 0; row < ReportListBox->itemCount(); ++row)
        ReportListBox->setChecked(row, !ReportListBox->itemText(row).empty());
}

void TMainForm::ClearAllClick()
{
    for (int row = 0; row < ReportListBox->itemCount(); ++row)
        ReportListBox->setChecked(row, false);
}

// Ends in one of three ways: refused because of a job, put off until start-up is done, or accepted
// after the shut-down has run. A close that arrives once cleanedUp_ is set skips the shut-down and
// is simply accepted, provided that no job objects.
void TMainForm::closeEvent(QCloseEvent* event)
{
    // A job under way is stopped first (if the user agrees); the window
    // closes once it has ended.
    if (!jobs_->MayClose()) {
        event->ignore();
        return;
    }
    // Start-up is still under way (the splash lets the event loop run):
    // the window closes once it is done.
    if (!shutDown_ && !cleanedUp_) {
        // SetShutDown reads this flag and asks for the close again.
        closeWhenStarted_ = true;
        event->ignore();
        return;
    }
    if (!cleanedUp_) {
        // Set before the shut-down runs, so that another close event arriving meanwhile does not
        // start it a second time.
        cleanedUp_ = true;
        // The window is gone before the shut-down starts: the user does not
        // wait on the merge of the day's text.
        hide();
        // Has the window system carry out the hiding now; the shut-down that follows keeps this
        // thread from handling events.
        QGuiApplication::sync();
        if (shutDown_)
            Guarded(this, shutDown_);
    }
    event->accept();
}

}  // namespace fv
