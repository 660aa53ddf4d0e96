/*
 * Builds the viewer window from fixed pixel positions and connects its list, buttons, labels and
 * menus to handler methods, which run through Guarded. A file picked for display goes through
 * ShowInViewer, which turns its name into a path, records that in state_.CurrentViewFile and loads
 * the text; list clicks, the Backspace jump and the help entries all end there. The current-view
 * print command reads the same field, so opening a help page also changes what it prints. The
 * print mode lives in state_.PrintMode, and ShowPrintMode copies it to the label and the up-down.
 */
#include "browser/main_form.hpp"

#include "browser/about_box.hpp"
#include "browser/day_listing.hpp"
#include "state/folder_tree.hpp"
#include "browser/options_form.hpp"
#include "browser/report_list.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/core/view_text.hpp"
#include "platform/core/files.hpp"
#include "platform/core/launcher.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/widgets/text_view.hpp"
#include "platform/widgets/up_down.hpp"
#include "printing/print_modes.hpp"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace fv {

namespace {

// Size in pixels of the area below the menu bar. The positions in BuildControls are separate fixed
// numbers, so a change here needs a matching one there.
constexpr int kClientWidth = 984;
constexpr int kClientHeight = 542;
// Fills the viewer until a file is loaded, with a mark every 8 columns.
const char* const kRuler =
    "+-------+-------+-------+-------+-------+-------+-------+-------+-------+-------";

// Forwards a mouse press on the shortcut box to the main window.
class ShortcutBox : public QListWidget {
public:
    ShortcutBox(QWidget* parent, TMainForm* form) : QListWidget(parent), form_(form) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The list widget handles the press first, then the form acts, whichever mouse button was
        // used.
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
        // The release must lie inside the label, so dragging off it before letting go cancels the
        // click.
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

// Names and positions a widget, then returns the same pointer with its concrete type, so creation,
// placement and assignment fit in one expression. Coordinates are relative to the parent.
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

TMainForm::TMainForm(RunState& state, QWidget* parent) : QMainWindow(parent), state_(state)
{
    setObjectName("MainForm");
    BuildControls();
    BuildMenu();
    BuildFind();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The menu bar takes its height out of the window, so it is added to leave kClientHeight for
    // the controls. Its size hint depends on the entries, so this follows BuildMenu, and the
    // centring below needs the final size.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TMainForm::BuildControls()
{
    // The window owns this widget and the widget owns the controls placed on it, so Qt deletes
    // them all and the pointers kept here need no delete.
    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);

    MainMemo = Place(new QPlainTextEdit(client), "MainMemo", 270, 0, 666, 545);
    MainMemo->setReadOnly(true);
    // Click focus keeps the viewer out of the Tab order; its text can still be selected and
    // copied.
    MainMemo->setFocusPolicy(Qt::ClickFocus);
    MainMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StyleReportTextView(MainMemo, Qt::black, MainMemo->palette().color(QPalette::Window));
    MainMemo->setPlainText(kRuler);

    RaceDate = Place(new QLabel("Race Date", client), "RaceDate", 0, 0, 270, 30);
    RaceDate->setAlignment(Qt::AlignCenter);
    RaceDate->setFont(BoldFont(RaceDate->font()));

    ReportListBox = Place(new ReportList(client), "ReportListBox", 0, 30, 270, 300);
    connect(ReportListBox, &ReportList::userSelected, this, [this] { Guarded(this, [this] { ReportBoxClick(); }); });
    connect(ReportListBox, &ReportList::backspacePressed, this,
            [this] { Guarded(this, [this] { ReportListBoxKeyPress(); }); });

    checkALL = Place(new QPushButton("Chec&k ALL", client), "checkALL", 0, 332, 90, 30);
    clearALL = Place(new QPushButton("Clea&r ALL", client), "clearALL", 90, 332, 90, 30);
    connect(checkALL, &QPushButton::clicked, this, [this] { Guarded(this, [this] { CheckAllClick(); }); });
    connect(clearALL, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ClearAllClick(); }); });

    ListBox1 = Place(new ShortcutBox(client, this), "ListBox1", 181, 332, 90, 90);

    PrintButton = Place(new QPushButton("&PRINT", client), "PrintButton", 0, 364, 180, 62);
    PrintButton->setFont(BoldFont(PrintButton->font()));
    connect(PrintButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { PrintButtonClick(); }); });

    // Lies over the lower part of PRINT (y 410 to 419, within the button's 364 to 426), so it has
    // to be stacked above the button and have a transparent background.
    PrintStatus = Place(new QLabel(client), "PrintStatus", 69, 410, 42, 9);
    QFont small("Small Fonts");
    small.setPixelSize(9);
    small.setBold(true);
    PrintStatus->setFont(small);
    PrintStatus->setAlignment(Qt::AlignCenter);
    PrintStatus->setStyleSheet("color: grey; background: transparent;");
    PrintStatus->raise();

    SpinFont = Place(new ClickLabel(client, [this] { Guarded(this, [this] { SpinFontDblClick(); }); }), "SpinFont", 0,
                     429, 169, 18);
    SpinFont->setFont(BoldFont(SpinFont->font()));
    SpinFont->setToolTip("CLICK for  More Options");
    FontSelect = Place(new UpDown(client), "FontSelect", 164, 428, 16, 20);
    // Eight positions for print modes 0 to 7. ShowPrintMode and FontSelectClick convert with 7
    // minus the value, so this range and those two places have to change together.
    FontSelect->setRange(0, 7);
    FontSelect->setWrap(true);
    connect(FontSelect, &UpDown::clicked, this, [this] { Guarded(this, [this] { FontSelectClick(); }); });

    IDlabel = Place(new QLabel("0000", client), "IDlabel", 181, 429, 88, 16);
    IDlabel->setAlignment(Qt::AlignCenter);

    auto* bevel = Place(new QFrame(client), "PrintBevel", 0, 449, 272, 1);
    bevel->setFrameShape(QFrame::HLine);

    PrintSimo = Place(new QPushButton("Print Simo Schedule", client), "PrintSimo", 30, 485, 210, 30);
    options = Place(new QPushButton("line spacing options", client), "options", 30, 515, 210, 20);
    connect(PrintSimo, &QPushButton::clicked, this, [this] { Guarded(this, [this] { PrintSimoClick(); }); });
    connect(options, &QPushButton::clicked, this, [this] { Guarded(this, [this] { optionsClick(); }); });
}

// Connects a menu action to a member function. The lambda copies the handler pointer, so it
// outlives this call, and the connection ends when the window is destroyed.
void TMainForm::Command(QAction* action, const char* name, void (TMainForm::*handler)())
{
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); });
}

void TMainForm::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");
    // Empty, disabled entries serve as padding that pushes the following entries along the bar.
    auto spacers = [bar](int n) {
        for (int i = 0; i < n; ++i) {
            QAction* spacer = bar->addAction(QString());
            spacer->setEnabled(false);
        }
    };

    QMenu* fileMenu = bar->addMenu("&Archive");
    fileMenu->setObjectName("FileMenu");
    Command(fileMenu->addAction("&Save"), "FileMenuSave", &TMainForm::SaveButtonClick);
    Command(fileMenu->addAction("&Load"), "FileMenuLoad", &TMainForm::LoadButtonClick);

    Command(bar->addAction("&ScratchX"), "MenuEdit", &TMainForm::MenuEditClick);
    QAction* optionsMenu = bar->addAction("&Options");
    optionsMenu->setObjectName("OptionsMenu");
    connect(optionsMenu, &QAction::triggered, this, [this] { Guarded(this, [this] { OptionsMenuClick(); }); });
    spacers(12);

    QMenu* help = bar->addMenu("?");
    help->setObjectName("N1");
    // Opening the menu already loads a page, because aboutToShow fires before any entry is chosen.
    connect(help, &QMenu::aboutToShow, this, [this] { Guarded(this, [this] { WTFClick(); }); });
    QAction* aReport = help->addAction("A-Report");
    aReport->setObjectName("AReport");
    connect(aReport, &QAction::triggered, this, [this] { Guarded(this, [this] { WTFClickA(); }); });
    QAction* eReport = help->addAction("E-Report");
    eReport->setObjectName("EReport");
    connect(eReport, &QAction::triggered, this, [this] { Guarded(this, [this] { WTFClickE(); }); });
    help->addSeparator();
    QAction* about = help->addAction("&About Furlview");
    about->setObjectName("AboutMenu");
    connect(about, &QAction::triggered, this, [this] { Guarded(this, [this] { ShowAboutBox(this, AboutFactsOf(state_)); }); });
    spacers(12);

    Command(bar->addAction("PRINT Current View  Only"), "test1", &TMainForm::Quickie);
    Command(bar->addAction("Pre&view"), "PreviewMenu", &TMainForm::PreviewClick);
    Command(bar->addAction("Save as P&DF..."), "SavePdfMenu", &TMainForm::SaveAsPdfClick);
    spacers(4);
}

void TMainForm::SetRaceDate(const std::string& text)
{
    RaceDate->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void TMainForm::SetIdLabel(const std::string& text)
{
    IDlabel->setText(Cp437ToQString(text));
}

void TMainForm::ShowPrintMode()
{
    std::string_view text = PrintModeText(state_.PrintMode);
    SpinFont->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    // The up-down runs opposite to the mode: mode 2 sits at position 5, and FontSelectClick turns
    // 5 back into 2.
    FontSelect->setPosition(7 - state_.PrintMode);
}

void TMainForm::SetPrintButtonEnabled(bool enabled)
{
    PrintButton->setEnabled(enabled);
}

void TMainForm::FillReportList(const Catalogue& catalogue)
{
    ReportListBox->Fill(catalogue);
}

void TMainForm::RebuildReportList()
{
    FillReportList(ListDay(state_));
}

// Ticks the rows whose text is not empty and does not begin with a capital X, replacing earlier
// ticks: "A-Report" is ticked, "X-Report" is not. CheckAllClick differs in ticking the X rows too.
void TMainForm::ApplyDefaultChecks()
{
    for (int row = 0; row < ReportListBox->itemCount(); ++row) {
        std::string text = ReportListBox->itemText(row);
        ReportListBox->setChecked(row, !text.empty() && text[0] != 'X');
    }
}

void TMainForm::LoadViewer(const std::string& path)
{
    // Shown byte for byte, over-long lines cut, not by the text-file rules.
    MainMemo->setPlainText(Cp437ToQString(ReadViewText(path)));
}

void TMainForm::ShowInViewer(const std::string& name)
{
    std::string path = state_.Path(name);
    // An empty name or a missing file leaves both the viewer and CurrentViewFile as they were, so
    // the two stay in step.
    if (name.empty() || !FileExists(path))
        return;
    state_.CurrentViewFile = path;
    LoadViewer(state_.CurrentViewFile);
}

// Lines come back separated by a single line feed, whatever line ends the loaded file had.
std::string TMainForm::ViewerText() const
{
    return QStringToCp437(MainMemo->toPlainText());
}

void TMainForm::ReportBoxClick()
{
    int row = ReportListBox->selectedRow();
    if (row < 0)
        return;
    ShowInViewer(ReportListBox->itemText(row));
}

// Lets Backspace jump between two marked rows. Pressed on row 3 and later on row 7, the second
// press has PrevMark 3 and LastMark 7, so it goes back to row 3. With no earlier mark PrevMark is
// negative, and the press just records the current row.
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

// Called straight from ShortcutBox's event handler and not through a connection, so it makes its
// own Guarded call.
void TMainForm::ListBox1MouseDown()
{
    Guarded(this, [this] { MakeDesktopShortcut(state_.ProgramPath, kShortcutCaption); });
}

void TMainForm::WTFClick()
{
    ShowInViewer(kHelpPageAt);
}

void TMainForm::WTFClickA()
{
    ShowInViewer(kHelpPageA);
}

void TMainForm::WTFClickE()
{
    ShowInViewer(kHelpPageE);
}

void TMainForm::OptionsMenuClick()
{
    // Without an options dialog the menu entry does nothing.
    if (dialogs_.options)
        dialogs_.options->Run(*this);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!cleanedUp_) {
        // Set before shutDown_ runs, so another close event, even one arriving during it, cannot
        // start it a second time.
        cleanedUp_ = true;
        if (shutDown_)
            Guarded(this, shutDown_);
    }
    event->accept();
}

}  // namespace fv
