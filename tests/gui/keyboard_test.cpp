// Every command from the keyboard: the Tab chain of each window, the
// up-downs' arrow keys, the program's shortcut keys and mnemonics that do
// not clash.
#include "browser/editor/forms/edit_form.hpp"
#include "platform/widgets/up_down.hpp"
#include "printing/forms/printer_x_form.hpp"
#include "schedule/forms/simo_opts_form.hpp"
#include "state/folder_tree.hpp"
#include "support/program_fixture.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fv {
namespace {

// Gives the widget the focus, once its window is the active one.
bool Focus(QWidget* widget)
{
    widget->window()->activateWindow();
    widget->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }, 2000);
}

// The names of the controls Tab visits from `first` until it comes back.
std::vector<std::string> TabChain(QWidget* first)
{
    if (!Focus(first))
        return {"(no focus)"};
    std::vector<std::string> names;
    for (int step = 0; step < 40; ++step) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (step > 0 && focus == first))
            break;
        names.push_back(focus->objectName().toStdString());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names;
}

using Names = std::vector<std::string>;

// The letters after "&" of the texts a window shows (its buttons, labels
// with a buddy, group titles and, for the main window, the menu bar).
std::map<QChar, Names> Mnemonics(QWidget* window)
{
    std::map<QChar, Names> letters;
    auto take = [&](const QString& text, const QString& owner) {
        for (qsizetype at = text.indexOf('&'); at >= 0 && at + 1 < text.size(); at = text.indexOf('&', at + 2))
            if (text[at + 1] != '&')
                letters[text[at + 1].toUpper()].push_back(owner.toStdString());
    };
    auto own = [window](QWidget* widget) { return widget->window() == window; };  // not a dialog's
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (own(button))
            take(button->text(), button->objectName());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (own(label) && label->buddy())
            take(label->text(), label->objectName());
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (own(group))
            take(group->title(), group->objectName());
    if (auto* main = qobject_cast<TMainForm*>(window))
        for (QAction* action : main->menuBar()->actions())
            take(action->text(), action->objectName());
    return letters;
}

void ExpectNoClash(QWidget* window)
{
    for (const auto& [letter, owners] : Mnemonics(window))
        EXPECT_EQ(owners.size(), 1u) << window->objectName().toStdString() << ": Alt+" << QString(letter).toStdString()
                                     << " is " << owners.front() << " and " << owners.back();
}

class Keyboard : public ShownProgram {
protected:
    void Start(char printFlags = '2')
    {
        StartShown(printFlags, printers);
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    void TearDown() override { program.reset(); }

    template <class Dialog>
    void InDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& act)
    {
        WhileOpen<Dialog>(open, [&](Dialog& d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            act(d);
            d.reject();
        });
        BackToTheWindow();
    }
    // The main window active again, as after a dialog closes.
    void BackToTheWindow()
    {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form(); }, 2000));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &form(), static_cast<Qt::Key>(key), modifiers);
    }
    QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    FixedPrinterList printers{{"FurlA", "FurlB"}, "FurlA"};
};

TEST_F(Keyboard, EveryWindowHasOneTabChainOverAllItsControls)
{
    Start();
    QWidget* first = form().findChild<QWidget*>("ReportListBox");
    const Names strip{"ReportListBox", "checkALL", "clearALL", "PrintButton", "FontSelect",
                      "PrintSimo",     "options",  "MainMemo"};
    EXPECT_EQ(TabChain(first), strip);
    // With the find bar open (and the hits of every report), its controls follow the viewer.
    Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    Names withFind = strip;
    for (const char* name : {"FindText", "FindPrevious", "FindNext", "FindAll", "FindClose", "FindResults"})
        withFind.push_back(name);
    EXPECT_EQ(TabChain(first), withFind);
    ExpectNoClash(&form());
    Key(Qt::Key_Escape);

    InDialog<TOptionsForm>([this] { Trigger("OptionsMenu"); }, [](TOptionsForm& d) {
        EXPECT_EQ(TabChain(d.findChild<QWidget*>("TrackOptions")),
                  (Names{"TrackOptions", "CheckAllTracks", "ClearAllTracks", "ReportOptions", "emaxupdown", "OptionsOk"}));
        ExpectNoClash(&d);
    });
    InDialog<TSimoOpts>([this] { form().findChild<QPushButton*>("options")->click(); }, [](TSimoOpts& d) {
        EXPECT_EQ(TabChain(d.findChild<QWidget*>("OptimumLines")), (Names{"OptimumLines", "MaximumLines", "x2", "OK"}));
    });
    list().selectFromCode(Report(0));
    InDialog<TEditForm>([this] { Trigger("MenuEdit"); }, [](TEditForm& d) {
        EXPECT_EQ(TabChain(d.findChild<QWidget*>("EditMemo")), (Names{"EditMemo", "EditOK"}));
    });
    program->state.Print.mode = 7;
    InDialog<TPrinterXForm>([this] { Trigger("PrintOptionsMenu"); }, [](TPrinterXForm& d) {
        // A group of choices is one stop; the arrow keys move within it.
        EXPECT_EQ(TabChain(d.findChild<QWidget*>("PrinterList0")),
                  (Names{"PrinterList0", "SelectOK", "DuplexBox", "LegalBox", "Darkness0"}));
        ExpectNoClash(&d);
    });
}

// Enter in the options is OK, also on Check All or Clear All (which Space
// presses): the choice made so far is taken, not changed again.
TEST_F(Keyboard, EnterInTheOptionsIsOkWhereverTheFocusIs)
{
    Start();
    InDialog<TOptionsForm>([this] { Trigger("OptionsMenu"); }, [](TOptionsForm& d) {
        auto* tracks = d.findChild<QListWidget*>("TrackOptions");
        ASSERT_TRUE(Focus(d.findChild<QPushButton*>("ClearAllTracks")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(Focus(d.findChild<QPushButton*>("CheckAllTracks")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
        for (int row = 0; row < tracks->count(); ++row)
            EXPECT_EQ(tracks->item(row)->checkState(), Qt::Unchecked) << row;
    });
}

struct UpDownCase {
    const char* name;
    const char* upDown;
    int up;                // the position after Up
    int afterDowns;        // ... and after `downs` presses of Down
    int downs;
    const char* shows;     // the control that shows the value, and what it shows at the end
    const char* finally;
};
void PrintTo(const UpDownCase& c, std::ostream* os) { *os << c.name; }

class UpDownKeys : public Keyboard, public ::testing::WithParamInterface<UpDownCase> {};

TEST_P(UpDownKeys, UpAndDownStepTheFocusedUpDown)
{
    Start();
    const UpDownCase& c = GetParam();
    auto run = [&](QWidget& window) {
        auto* upDown = window.findChild<UpDown*>(c.upDown);
        ASSERT_TRUE(Focus(upDown));
        Key(Qt::Key_Up);
        EXPECT_EQ(upDown->position(), c.up);
        for (int i = 0; i < c.downs; ++i)
            Key(Qt::Key_Down);
        EXPECT_EQ(upDown->position(), c.afterDowns);
        EXPECT_EQ(window.findChild<QLabel*>(c.shows)->text().toStdString(), c.finally);
    };
    const std::string which = c.upDown;
    if (which == "FontSelect")
        run(form());
    else if (which == "emaxupdown")
        InDialog<TOptionsForm>([this] { Trigger("OptionsMenu"); }, [&](TOptionsForm& d) { run(d); });
    else
        InDialog<TSimoOpts>([this] { form().findChild<QPushButton*>("options")->click(); },
                            [&](TSimoOpts& d) { run(d); });
}

INSTANTIATE_TEST_SUITE_P(
    Each, UpDownKeys,
    ::testing::Values(UpDownCase{"PrintModeWrapsAround", "FontSelect", 6, 0, 6, "SpinFont", "     PCL Landscape 6pt       "},
                      UpDownCase{"MaximumLinesStopsAtOne", "emaxupdown", 8, 1, 12, "emaxpanel", "1"},
                      UpDownCase{"OptimumBy4", "OptimumLines", 36, 32, 3, "OptimumPanel", "32"},
                      UpDownCase{"MaximumBy4", "MaximumLines", 64, 56, 2, "MaximumPanel", "56"}),
    [](const ::testing::TestParamInfo<UpDownCase>& info) { return std::string(info.param.name); });

TEST_F(Keyboard, ShortcutsPrintOpenThePrintOptionsAndTheMenus)
{
    Start('7');
    // Space checks and unchecks the selected report.
    const int row = Report(1);
    ClickRow(row);
    ASSERT_TRUE(Focus(&list()));
    Key(Qt::Key_Space);
    EXPECT_FALSE(list().isChecked(row));
    Key(Qt::Key_Space);
    EXPECT_TRUE(list().isChecked(row));

    // Ctrl+P: PRINT, as its button (with no print scheduler here, it says
    // that it cannot print on the current printer).
    Key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_EQ(program->messages.texts[0].rfind("Cannot print on FurlA", 0), 0u) << program->messages.texts[0];
    program->messages.texts.clear();

    // Ctrl+Shift+P: what a click on the mode label opens (a PCL mode: the PCL printer options).
    bool opened = false;
    WhileOpen<TPrinterXForm>([this] { Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); },
                             [&](TPrinterXForm& d) {
                                 opened = true;
                                 d.reject();
                             });
    EXPECT_TRUE(opened);
    BackToTheWindow();

    // F10 opens the first menu; the arrow keys go along the bar, over its
    // blank spacers, to the help menu and to the commands of the bar itself.
    Key(Qt::Key_F10);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu()->objectName(), "FileMenu");
    QMenuBar* bar = form().menuBar();
    std::vector<std::string> along;
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar, Qt::Key_Right);
        along.push_back(bar->activeAction() ? bar->activeAction()->text().toStdString() : "(none)");
    }
    EXPECT_EQ(along, (Names{"&ScratchX", "&Options", "?", "PRINT Current View  Only", "Pre&view", "Save as P&DF..."}));
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar, Qt::Key_Escape);
    if (OpenMenu())
        OpenMenu()->hide();
    BackToTheWindow();
    Key(Qt::Key_F, Qt::ControlModifier);
    Key(Qt::Key_A, Qt::AltModifier);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu()->objectName(), "FileMenu");
    OpenMenu()->hide();
    // Alt+I: find in all reports (the mnemonic clicks the button as a user sees it).
    Key(Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return form().findChild<QWidget*>("FindResults")->isVisible(); }, 2000));
    Key(Qt::Key_Escape);
    EXPECT_TRUE(program->messages.texts.empty());
}

TEST_F(Keyboard, F1ShowsTheHelpPageOfTheKindOnViewOrOpensTheHelpMenu)
{
    Start();
    for (char kind : {'E', 'X'}) {
        const int row = RowOfKind(kind);
        ASSERT_GE(row, 0) << kind;
        ClickRow(row);
        Key(Qt::Key_F1);
        EXPECT_EQ(state().CurrentViewFile, profile.Base(std::string("Help/") + kind + "-Report.HLP"));
    }
    // A help page on view is no report: the help menu offers the pages.
    Key(Qt::Key_F1);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu()->objectName(), "N1");
    OpenMenu()->hide();
}

TEST_F(Keyboard, CtrlQClosesTheWindowThroughTheShutDown)
{
    Start();
    const std::string report = list().itemText(Report(0));
    ASSERT_TRUE(profile.Exists("QuillmarshData/Furlview/" + report));
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form().isVisible());
    // The shut-down merged the reports back into the day and removed their files.
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + report));
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Exec/Furlview.OPT"));
}

}  // namespace
}  // namespace fv
