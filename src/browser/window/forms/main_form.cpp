#include "browser/window/forms/main_form.hpp"

#include "browser/help/forms/about_box.hpp"
#include "browser/archive/forms/archive_controller.hpp"
#include "browser/day/forms/day_file_controller.hpp"
#include "browser/editor/forms/edit_form.hpp"
#include "browser/find/forms/find_bar.hpp"
#include "browser/find/forms/find_controller.hpp"
#include "browser/options/forms/options_form.hpp"
#include "browser/list/forms/report_list.hpp"
#include "intake/day_intake.hpp"
#include "platform/core/files.hpp"
#include "platform/core/launcher.hpp"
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
#include "state/report_kinds.hpp"
#include "state/run_state.hpp"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include <optional>
#include <stdexcept>

namespace fv {

namespace {

constexpr int kClientWidth = 984;
constexpr int kClientHeight = 542;

// Forwards a mouse press on the shortcut box to the main window.
class ShortcutBox : public QListWidget {
public:
    ShortcutBox(QWidget* parent, TMainForm* form) : QListWidget(parent), form_(form) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QListWidget::mousePressEvent(event);
        form_->ListBox1MouseDown();
    }

private:
    TMainForm* form_;
};

// A label that runs an action when clicked or double-clicked.
class ClickLabel : public QLabel {
public:
    ClickLabel(QWidget* parent, std::function<void()> action) : QLabel(parent), action_(std::move(action)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            action_();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QLabel::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton)
            action_();
    }

private:
    std::function<void()> action_;
};

template <class W>
W* Place(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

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
    BuildMenu();
    ListJobDisturbers();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    CentreOnScreen(this);
}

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
    ListBox1 = Place(new ShortcutBox(client, this), "ListBox1", 181, 332, 90, 90);
    ListBox1->setFocusPolicy(Qt::NoFocus);
    ListBox1->setAccessibleName("Desktop shortcut");
    ListBox1->setAccessibleDescription("A click makes the program's desktop shortcut again.");

    PrintButton = Place(new QPushButton("&PRINT", client), "PrintButton", 0, 364, 180, 62);
    PrintButton->setFont(BoldFont(PrintButton->font()));
    PrintButton->setToolTip("Prints the checked reports (Ctrl+P)");
    PrintButton->setAccessibleDescription("Prints the checked reports in the print mode below.");
    ConnectGuarded(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });

    PrintStatus = Place(new QLabel(client), "PrintStatus", 69, 410, 42, 9);
    QFont small("Small Fonts");
    small.setPixelSize(9);
    small.setBold(true);
    PrintStatus->setFont(small);
    PrintStatus->setAlignment(Qt::AlignCenter);
    PrintStatus->setStyleSheet("color: grey; background: transparent;");
    PrintStatus->setAccessibleDescription("Print status");
    PrintStatus->raise();

    SpinFont = Place(new ClickLabel(client, [this] { Guarded(this, [this] { SpinFontDblClick(); }); }), "SpinFont", 0,
                     429, 169, 18);
    SpinFont->setFont(BoldFont(SpinFont->font()));
    SpinFont->setToolTip("CLICK for  More Options");
    SpinFont->setAccessibleDescription("The print mode. A click, or Ctrl+Shift+P, opens more print options.");
    FontSelect = Place(new UpDown(client), "FontSelect", 164, 428, 16, 20);
    FontSelect->setRange(0, kPrintModeCount - 1);
    FontSelect->setWrap(true);
    FontSelect->setAccessibleName("Print mode");
    FontSelect->setAccessibleDescription("Up and Down choose the print mode.");
    FontSelect->setValueText([](int position) {
        const std::string_view label = PrintModeAt(PrintModeAtUpDown(position)).label;
        return QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())).simplified();
    });
    ConnectGuarded(FontSelect, &UpDown::clicked, this, [this] { FontSelectClick(); });

    IDlabel = Place(new QLabel("0000", client), "IDlabel", 181, 429, 88, 16);
    IDlabel->setAlignment(Qt::AlignCenter);

    auto* bevel = Place(new QFrame(client), "PrintBevel", 0, 449, 272, 1);
    bevel->setFrameShape(QFrame::HLine);

    PrintSimo = Place(new QPushButton("Print Simo Schedule", client), "PrintSimo", 30, 485, 210, 30);
    options = Place(new QPushButton("line spacing options", client), "options", 30, 515, 210, 20);
    ConnectGuarded(PrintSimo, &QPushButton::clicked, this, [this] { PrintSimoClick(); });
    ConnectGuarded(options, &QPushButton::clicked, this, [this] { optionsClick(); });
    PrintSimo->setAccessibleDescription("Prints the simulcast schedule of the checked reports' tracks.");
    options->setAccessibleDescription("The lines per page and the 2-up choice of the schedule print.");

    FindPanel = new FindBar(client);

    // The Tab chain: down the left strip, then the viewer, then the find bar
    // (made last) while it is open.
    QWidget* chain[] = {ReportListBox, checkALL, clearALL, PrintButton, FontSelect, PrintSimo, options, MainMemo};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QAction* TMainForm::Command(QAction* action, const char* name, void (TMainForm::*handler)())
{
    action->setObjectName(name);
    ConnectGuarded(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

void TMainForm::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");
    bar->setAccessibleName("Menu bar");
    if (auto* overflow = bar->findChild<QToolButton*>("qt_menubar_ext_button"))
        overflow->setAccessibleName("More menu items");
    auto spacers = [bar](int n) {
        for (int i = 0; i < n; ++i)
            AddMenuBarSpacer(bar);
    };

    QMenu* fileMenu = bar->addMenu("&Archive");
    fileMenu->setObjectName("FileMenu");
    openDayFile_ = Command(fileMenu->addAction("&Open Day File..."), "FileMenuOpenDay", &TMainForm::OpenDayFileClick);
    openDayFile_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    fileMenu->addSeparator();
    Command(fileMenu->addAction("&Save"), "FileMenuSave", &TMainForm::SaveButtonClick);
    Command(fileMenu->addAction("&Load"), "FileMenuLoad", &TMainForm::LoadButtonClick);
    fileMenu->addSeparator();
    // What a click on the print-mode label opens.
    Command(fileMenu->addAction("&Print Options..."), "PrintOptionsMenu", &TMainForm::SpinFontDblClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    fileMenu->addSeparator();
    // Closing the window the normal way, so that the shut-down runs.
    QAction* quit = fileMenu->addAction("&Quit");
    quit->setObjectName("QuitMenu");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    Command(bar->addAction("&ScratchX"), "MenuEdit", &TMainForm::MenuEditClick);
    Command(bar->addAction("&Options"), "OptionsMenu", &TMainForm::OptionsMenuClick);
    spacers(12);

    QMenu* help = bar->addMenu("?");
    help->setObjectName("N1");
    ConnectGuarded(help, &QMenu::aboutToShow, this, [this] { WTFClick(); });
    for (const ReportKind& kind : KindsInUse()) {
        if (!kind.inHelpMenu)
            continue;
        QAction* page = help->addAction(QString("%1-Report").arg(QChar(kind.letter)));
        page->setObjectName(QString("%1Report").arg(QChar(kind.letter)));
        ConnectGuarded(page, &QAction::triggered, this, [this, &kind] { WTFClickKind(kind); });
    }
    help->addSeparator();
    Command(help->addAction("&Help for the Report on View"), "HelpForView", &TMainForm::HelpForViewClick)
        ->setShortcut(QKeySequence(Qt::Key_F1));
    Command(help->addAction("Make &Desktop Shortcut"), "ShortcutMenu", &TMainForm::ListBox1MouseDown);
    helpMenu_ = help;
    help->addSeparator();
    QAction* about = help->addAction("&About Furlview");
    about->setObjectName("AboutMenu");
    ConnectGuarded(about, &QAction::triggered, this, [this] { ShowAboutBox(this, AboutFactsOf(state_)); });
    spacers(12);

    Command(bar->addAction("PRINT Current View  Only"), "test1", &TMainForm::Quickie);
    Command(bar->addAction("Pre&view"), "PreviewMenu", &TMainForm::PreviewClick);
    Command(bar->addAction("Save as P&DF..."), "SavePdfMenu", &TMainForm::SaveAsPdfClick);
    spacers(4);

    // PRINT, as its button (which is greyed while a job runs).
    auto* print = new QAction(this);
    print->setObjectName("PrintKey");
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(print);
    connect(print, &QAction::triggered, this, [this] {
        if (PrintButton->isEnabled())
            PrintButton->click();
    });
    // F10 opens the menu bar, its first menu open; the arrow keys go on from there.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [bar, fileMenu] { bar->setActiveAction(fileMenu->menuAction()); });
}

// While a long command runs, every command that prints, opens a dialog or
// changes the day waits: a second job would share the work files, and a
// dialog or a new day would pull the reports from under the job. Browsing
// the list and the viewer, the help pages and finding stay open.
void TMainForm::ListJobDisturbers()
{
    for (QWidget* control : std::initializer_list<QWidget*>{PrintButton, SpinFont, FontSelect, PrintSimo, options})
        jobs_->Disable(control);
    for (const char* name : {"FileMenuOpenDay", "FileMenuSave", "FileMenuLoad", "PrintOptionsMenu", "MenuEdit",
                             "OptionsMenu", "test1", "PreviewMenu", "SavePdfMenu"})
        if (QAction* command = findChild<QAction*>(name))
            jobs_->Disable(command);
}

void TMainForm::SetDialogs(const Dialogs& dialogs)
{
    dialogs_ = dialogs;
    print_ = std::make_unique<PrintController>(state_, printers_, dialogs_.printerX,
                                               PrintController::Controls{PrintButton, PrintStatus, SpinFont, FontSelect},
                                               this);
    schedule_ = std::make_unique<ScheduleController>(state_, printers_, dialogs_.simoOpts, *MainMemo);
    dayFiles_ = new DayFileController(state_, *this, *openDayFile_, *MainMemo,
                                      [this](const Catalogue& listing) { ShowNewDay(listing); },
                                      [this](const std::function<void(Progress&)>& work) { jobs_->Run(work); });
    find_ = new FindController(state_, *FindPanel, *MainMemo, *ReportListBox, *this, [this](int row) {
        ReportListBox->selectFromCode(row);
        ReportBoxClick();
    });
}

void TMainForm::SetShutDown(std::function<void()> shutDown)
{
    shutDown_ = std::move(shutDown);
    if (closeWhenStarted_)
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TMainForm::ShowStart(const Catalogue& listing)
{
    setWindowTitle(QString::fromStdString(MainCaption(state_.ProgramPath)));
    IDlabel->setText(Cp437ToQString("  " + state_.UserID + "  "));
    PrintButton->setEnabled(true);
    print_->ShowPrintMode();
    ShowNewDay(listing);
}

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

void TMainForm::OpenDayFileClick()
{
    dayFiles_->OpenDayFileClick();
}

void TMainForm::FillReportList(const Catalogue& catalogue)
{
    ReportListBox->Fill(catalogue);
}

void TMainForm::ShowDay(const Catalogue& listing)
{
    FillReportList(listing);
    if (ReportListBox->itemCount() > 0) {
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
    if (name.empty() || !FileExists(path))
        return;
    state_.CurrentViewFile = path;
    MainMemo->ShowFile(state_.CurrentViewFile);
}

std::string TMainForm::ViewerText() const
{
    return MainMemo->Bytes();
}

void TMainForm::ReportBoxClick()
{
    int row = ReportListBox->selectedRow();
    if (row < 0)
        return;
    ShowInViewer(ReportListBox->itemText(row));
}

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
    for (int row = 0; row < ReportListBox->itemCount(); ++row)
        ReportListBox->setChecked(row, !ReportListBox->itemText(row).empty());
}

void TMainForm::ClearAllClick()
{
    for (int row = 0; row < ReportListBox->itemCount(); ++row)
        ReportListBox->setChecked(row, false);
}

void TMainForm::ListBox1MouseDown()
{
    Guarded(this, [this] { MakeDesktopShortcut(state_.ProgramPath, kShortcutCaption); });
}

void TMainForm::WTFClick()
{
    ShowInViewer(kHelpPageAt);
}

void TMainForm::WTFClickKind(const ReportKind& kind)
{
    ShowInViewer(kind.helpPage);
}

void TMainForm::HelpForViewClick()
{
    // The kind of the report on view, by its file name under the base folder.
    const std::string& view = state_.CurrentViewFile;
    const ReportKind* kind = nullptr;
    if (view.size() > state_.BaseFolder.size() && view.compare(0, state_.BaseFolder.size(), state_.BaseFolder) == 0)
        kind = KindOf(std::string_view(view).substr(state_.BaseFolder.size()));
    if (kind) {
        ShowInViewer(kind->helpPage);
        return;
    }
    // No report on view (a help page, nothing yet): the help menu offers the pages.
    menuBar()->setActiveAction(helpMenu_->menuAction());
}

void TMainForm::OptionsMenuClick()
{
    if (!dialogs_.options)
        return;
    const std::optional<OptionsChoice> choice = dialogs_.options->Ask();
    if (!choice)
        return;
    Settings& settings = state_.settings;
    settings.ReportKinds = choice->reportKinds;
    settings.TrackLetters = choice->trackLetters;
    settings.EMax = choice->eMax;
    settings.RelimitPending = choice->eMax != choice->openedWithEMax;
    // The user's marks and selection stay where the same reports are listed again.
    jobs_->Run([this](Progress& progress) { ReportListBox->Refill(ListDay(state_, progress)); });
    const int now = ReportListBox->selectedRow();
    ShowInViewer(now >= 0 ? ReportListBox->itemText(now) : std::string());
    ReportListBox->setFocus();
}

void TMainForm::PrintButtonClick()
{
    jobs_->Run([this](Progress& progress) { print_->PrintChecked(ReportListBox->Items(), progress); });
}

void TMainForm::Quickie()
{
    jobs_->Run([this](Progress& progress) { print_->PrintCurrentView(progress); });
}

void TMainForm::FontSelectClick()
{
    print_->ModeStepped();
}

void TMainForm::SpinFontDblClick()
{
    print_->OpenPrinterOptions();
}

void TMainForm::PreviewClick()
{
    jobs_->Run([this](Progress& progress) { print_->Preview(ReportListBox->Items(), progress); });
}

void TMainForm::SaveAsPdfClick()
{
    jobs_->Run([this](Progress& progress) { print_->SaveAsPdf(ReportListBox->Items(), progress); });
}

void TMainForm::PrintSimoClick()
{
    jobs_->Run([this](Progress& progress) { schedule_->PrintSchedule(ReportListBox->Items(), progress); });
}

void TMainForm::optionsClick()
{
    schedule_->OpenOptions();
}

void TMainForm::SaveButtonClick()
{
    jobs_->Run([this](Progress& progress) { SaveArchiveCommand(this, state_, ReportListBox->Items(), progress); });
}

void TMainForm::LoadButtonClick()
{
    jobs_->Run([this](Progress& progress) {
        if (std::optional<Catalogue> listed = LoadArchiveCommand(this, state_, progress))
            ShowDay(*listed);
    });
}

void TMainForm::MenuEditClick()
{
    const int row = ReportListBox->selectedRow();
    const std::string name = row < 0 ? std::string() : ReportListBox->itemText(row);
    if (name.empty())
        throw std::runtime_error("No report is selected: choose a report in the list to edit it.");
    if (!dialogs_.edit || !dialogs_.edit->EditReport(state_.BaseFolder, name))
        return;
    // The rewritten report is shown; the file on view stays what it was.
    MainMemo->ShowFile(state_.Path(name));
    ReportListBox->setFocus();
}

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
        closeWhenStarted_ = true;
        event->ignore();
        return;
    }
    if (!cleanedUp_) {
        cleanedUp_ = true;
        // The window is gone before the shut-down starts: the user does not
        // wait on the merge of the day's text.
        hide();
        QGuiApplication::sync();
        if (shutDown_)
            Guarded(this, shutDown_);
    }
    event->accept();
}

}  // namespace fv
