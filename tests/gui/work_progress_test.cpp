// Long commands on the real main window: their progress shows and advances,
// the window keeps answering, the commands that would disturb them wait, and
// Cancel (or closing the window) at any point leaves the folder tree and the
// chosen PDF file as they were.
#include "browser/window/forms/main_form.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/text_view.hpp"
#include "platform/widgets/work_progress.hpp"
#include "printing/forms/preview_form.hpp"
#include "state/folder_tree.hpp"
#include "support/program_fixture.hpp"
#include "support/progress_watch.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace fv {
namespace {

using namespace std::chrono_literals;

class LongCommands : public ShownProgram {
protected:
    void SetUp() override
    {
        // Shown at once and the event loop run at every step, so that even
        // the small day's work shows each of its steps.
        SetProgressTiming({0ms, 0ms});
        StartShown();
    }
    void TearDown() override { SetProgressTiming({}); }

    QPushButton& PrintButton() { return *form().findChild<QPushButton*>("PrintButton"); }
    QAction& Action(const char* name) { return *form().findChild<QAction*>(name); }
    std::string Pdf() const { return profile.path() + "day.pdf"; }
    void SaveAsPdf(int mode)
    {
        state().Print.mode = mode;
        SetNextFileAnswer(Pdf());
        Trigger("SavePdfMenu");
    }
    // The base folder's files with their bytes.
    std::map<std::string, std::string> Tree() { return FilesUnder(profile.base()); }
};

TEST_F(LongCommands, SaveAsPdfShowsItsSheetsAdvancingAndWritesTheWholeFile)
{
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    ProgressWatch watch;
    bool progressActive = false;
    watch.eachTurn = [&] {
        progressActive = progressActive || (ProgressWatch::Window() && ProgressWatch::Window()->isActiveWindow());
    };
    SaveAsPdf(2);
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_EQ(ReadBytes(Pdf()).substr(0, 5), "%PDF-");

    long last = 0, total = -1;
    int sheetsShown = 0;
    for (const std::string& text : watch.Texts()) {
        if (!Begins(text, "Composing sheet "))
            continue;
        const long sheet = CountAfter(text, "sheet");
        EXPECT_GT(sheet, last) << text;
        last = sheet;
        total = CountAfter(text, "of");
        ++sheetsShown;
    }
    EXPECT_GT(sheetsShown, 20);
    EXPECT_EQ(last, total) << "the last sheet was not shown";
    EXPECT_TRUE(Begins(watch.Texts().front(), "Gathering report 1 of ")) << watch.Texts().front();
    EXPECT_EQ(ProgressWatch::Window(), nullptr) << "the progress window stays after the job";
    // Where the progress window took the keyboard (this test platform gives
    // it to every new window), its going gives it back to the main window.
    EXPECT_TRUE(progressActive);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form(); }, 2000))
        << "no window has the keyboard after the job";
}

// Cancel at several points: the file already at the chosen name stays byte
// for byte, nothing of the new one is left, nor a work file, and the commands
// are there again.
TEST_F(LongCommands, CancelledPdfLeavesTheOldFileAndTheTreeAsTheyWere)
{
    struct Case {
        const char* name;
        int mode;
        std::function<bool(const std::string&)> when;
    } cases[] = {
        {"while the reports are gathered", 2, [](const std::string& t) { return Begins(t, "Gathering report 3 "); }},
        {"at the first sheet", 3, [](const std::string& t) { return Begins(t, "Composing sheet 1 "); }},
        {"in the middle of the sheets", 2, HalfTheSheets},
        {"while the PCL is read back", 7, [](const std::string& t) { return Begins(t, "Reading the composed"); }},
        {"at the last PCL sheet", 4,
         [](const std::string& t) {
             return Begins(t, "Composing sheet") && CountAfter(t, "sheet") == CountAfter(t, "of");
         }},
    };
    const std::string old = "%PDF-1.4 an older file\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.Write("day.pdf", old);
        const auto before = Tree();
        ProgressWatch watch(c.when);
        SaveAsPdf(c.mode);
        EXPECT_TRUE(watch.clicked);
        EXPECT_TRUE(ReadBytes(Pdf()) == old) << "the old file changed";
        EXPECT_FALSE(FileExists(TemporaryNameFor(Pdf())));
        EXPECT_EQ(Tree(), before);
        EXPECT_TRUE(program->messages.texts.empty());
        EXPECT_TRUE(PrintButton().isEnabled());
        EXPECT_TRUE(Action("SavePdfMenu").isEnabled());
    }
}

// From the keyboard: the progress window leaves the focus where it was (on
// a desktop; the test platform gives it the focus anyway), and Escape in the
// window the work runs over is Cancel.
TEST_F(LongCommands, EscapeInTheWindowCancelsTheJob)
{
    bool pressed = false;
    ProgressWatch watch;
    watch.eachTurn = [&] {
        if (pressed || !ProgressWatch::Window() || watch.Texts().empty() || !HalfTheSheets(watch.Texts().back()))
            return;
        pressed = true;
        QTest::keyClick(form().findChild<ReportView*>("MainMemo"), Qt::Key_Escape);
    };
    SaveAsPdf(2);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(FileExists(Pdf())) << "the job went on after Escape";
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_TRUE(PrintButton().isEnabled());
}

TEST_F(LongCommands, TheWindowAnswersWhileTheCommandsThatWouldDisturbItWait)
{
    ReportView& viewer = *form().findChild<ReportView*>("MainMemo");
    QScrollBar& scroll = *viewer.verticalScrollBar();
    ASSERT_GT(scroll.maximum(), 10);
    scroll.setValue(0);
    bool checked = false;
    ProgressWatch watch;
    watch.eachTurn = [&] {
        if (checked || !ProgressWatch::Window())
            return;
        checked = true;
        for (const char* name : {"FileMenuLoad", "FileMenuSave", "OptionsMenu", "PreviewMenu", "SavePdfMenu", "test1"})
            EXPECT_FALSE(Action(name).isEnabled()) << name;
        EXPECT_FALSE(PrintButton().isEnabled());
        // Browsing stays open: the list, the viewer, the help pages.
        EXPECT_TRUE(list().isEnabled());
        EXPECT_TRUE(form().findChild<QMenu*>("N1")->isEnabled());
        QTest::keyClick(&viewer, Qt::Key_PageDown);
    };
    SaveAsPdf(2);
    EXPECT_TRUE(checked);
    EXPECT_GT(scroll.value(), 0) << "the viewer did not scroll during the job";
    EXPECT_GT(watch.turns, 100) << "the event loop hardly ran";
    for (const char* name : {"FileMenuLoad", "OptionsMenu", "PreviewMenu", "SavePdfMenu"})
        EXPECT_TRUE(Action(name).isEnabled()) << name;
    EXPECT_TRUE(PrintButton().isEnabled());
}

// A timer the test sets keeps firing on time while a job runs.
TEST_F(LongCommands, ATimerFiresOnTimeDuringAJob)
{
    SetProgressTiming({});  // the program's own pace
    sampleDays = 24;  // a day of about 12 MB: the job lasts many of the timer's intervals
    StartShown();
    QTimer timer;
    timer.setInterval(10);
    int fired = 0;
    auto last = std::chrono::steady_clock::now();
    auto longest = std::chrono::steady_clock::duration::zero();
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, now - last);
        last = now;
        ++fired;
    });
    timer.start();
    last = std::chrono::steady_clock::now();
    SaveAsPdf(2);
    timer.stop();
    ASSERT_TRUE(program->messages.texts.empty());
    EXPECT_GT(fired, 10);
    // Generous for a loaded machine: the job takes seconds, the turns come
    // every 15 ms.
    EXPECT_LT(longest, 1000ms);
}

TEST_F(LongCommands, ProgressShowsOnlyOnceTheWorkHasLasted)
{
    SetProgressTiming({std::chrono::milliseconds(60000), 0ms});
    ProgressWatch watch;
    SaveAsPdf(2);
    EXPECT_TRUE(watch.shown.empty());
    EXPECT_EQ(ReadBytes(Pdf()).substr(0, 5), "%PDF-");
}

TEST_F(LongCommands, PreviewShowsItsProgressAndACancelClosesItQuietly)
{
    state().Print.mode = 7;
    // Cancelled while the composed sheets are found.
    ProgressWatch watch([](const std::string& t) { return Begins(t, "Reading the composed"); });
    bool opened = false;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<TPreviewForm*>(QApplication::activeModalWidget());
        if (preview && preview->isVisible()) {
            opened = true;
            preview->reject();
        }
    });
    look.start();
    Trigger("PreviewMenu");
    EXPECT_TRUE(watch.clicked);
    EXPECT_FALSE(opened) << "the preview opened after its Cancel";
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PRN"));
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.PCL"));
    EXPECT_TRUE(Action("PreviewMenu").isEnabled());
}

// A load shows its stages; a Cancel while the archive is copied keeps the day
// as it was; once the day's text is replaced the rest cannot be stopped.
TEST_F(LongCommands, ArchiveLoadShowsItsStagesAndACancelWhileCopyingKeepsTheDay)
{
    for (int row = 0; row < list().itemCount(); ++row)
        list().setChecked(row, !list().itemText(row).empty());
    SetNextTextAnswer("WHOLE");
    Trigger("FileMenuSave");
    ASSERT_TRUE(profile.Exists("QuillmarshData/Furlview/Archive/WHOLE"));
    const auto before = Tree();
    const std::vector<std::string> items = program->Items();

    {
        ProgressWatch watch([](const std::string& t) { return Begins(t, "Loading WHOLE"); });
        SetNextTextAnswer("WHOLE");
        Trigger("FileMenuLoad");
        EXPECT_TRUE(watch.clicked);
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(program->Items(), items);
    }

    ProgressWatch watch;
    SetNextTextAnswer("WHOLE");
    Trigger("FileMenuLoad");
    bool splitShown = false;
    for (const ProgressWatch::Shown& shown : watch.shown) {
        if (Begins(shown.text, "Loading WHOLE")) {
            EXPECT_TRUE(shown.mayCancel);
        }
        if (Begins(shown.text, "Splitting ")) {
            splitShown = true;
            EXPECT_FALSE(shown.mayCancel) << shown.text;
            EXPECT_NE(shown.text.find(" of "), std::string::npos);
        }
    }
    EXPECT_TRUE(splitShown);
    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_FALSE(program->Items().empty());
}

// Closing the window while a job runs asks whether to stop it: No lets the
// job finish and the window stay; Yes stops it and the window closes as
// usual, its shut-down run.
TEST_F(LongCommands, ClosingDuringAJobAsksToStopItThenClosesAsUsual)
{
    int asked = 0;
    SetNextYesNoAnswer(false, &asked);
    bool closedOnce = false;
    ProgressWatch keepOn;
    keepOn.eachTurn = [&] {
        if (!closedOnce && ProgressWatch::Window()) {
            closedOnce = true;
            form().close();
        }
    };
    SaveAsPdf(2);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(ReadBytes(Pdf()).substr(0, 5), "%PDF-") << "the job did not finish";

    profile.Write("day.pdf", "old");
    SetNextYesNoAnswer(true, &asked);
    closedOnce = false;
    ProgressWatch stop;
    stop.eachTurn = keepOn.eachTurn;
    keepOn.eachTurn = nullptr;
    SaveAsPdf(2);
    QCoreApplication::processEvents();  // the close that waited for the job
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ReadBytes(Pdf()), "old");
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + program->state.day.ReportNames.front()))
        << "the shut-down did not merge the day";
    EXPECT_TRUE(program->messages.texts.empty());
}

}  // namespace
}  // namespace fv
