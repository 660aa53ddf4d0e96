// A day file of the user's opened in the real window, every way it can come:
// the menu command, its shortcut, a drop, a file named from outside; the
// refusals that change nothing; and a new day that another process writes
// into the Data folder, offered in the bar above the viewer once complete.
#include "browser/day/forms/day_file_controller.hpp"
#include "browser/editor/forms/edit_form.hpp"
#include "platform/widgets/status_bar.hpp"
#include "platform/widgets/text_view.hpp"
#include "platform/widgets/work_progress.hpp"
#include "state/folder_tree.hpp"
#include "support/case_names.hpp"
#include "support/folder_files.hpp"
#include "support/merged_day.hpp"
#include "support/program_fixture.hpp"
#include "support/progress_watch.hpp"
#include "support/special_files.hpp"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace fv {
namespace {

namespace fs = std::filesystem;

constexpr unsigned short kFri27Nov2015 = 15339;
const char* const kQuestion = "Replace the day of Thu 26-Nov-2015 with the day of Fri 27-Nov-2015?";
const char* const kEdit = "EDITED IN THE SCRATCH EDITOR";

// Drops a file on the viewer as a file manager does: the viewer takes no
// drops, so the drag goes on to the main window.
void DropFile(ReportView& viewer, const std::string& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QWidget* target = viewer.viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();  // the drop opens the file once it is over
}

// The sample day of Thu 26-Nov-2015 in the window, one of its reports edited
// in the scratch editor, and the next day's file in the user's Downloads.
class DayFileWindow : public ShownProgram {
protected:
    void SetUp() override
    {
        SetArrivalLookInterval(40);
        StartShown();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
        list().selectFromCode(RowOfKind('A'));
        WhileOpen<TEditForm>([this] { Trigger("MenuEdit"); }, [](TEditForm& editor) {
            editor.findChild<QPlainTextEdit*>("EditMemo")->appendPlainText(kEdit);
            QTest::mouseClick(editor.findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        secondDay = sampleday::ScrambleRaceData(sampleday::MakeDayText({2, kFri27Nov2015}), kFri27Nov2015);
        secondPath = profile.Write("Downloads/next day.DAT", secondDay);
    }
    void TearDown() override { SetArrivalLookInterval(1000); }

    std::string Label(const char* name) { return form().findChild<QLabel*>(name)->text().toStdString(); }
    ReportView& viewer() { return *form().findChild<ReportView*>("MainMemo"); }
    QWidget* Bar() { return form().findChild<QWidget*>("ArrivalBar"); }
    std::string BarText() { return form().findChild<QLabel*>("ArrivalText")->text().toStdString(); }

    std::string secondDay, secondPath;
};

struct OpenWay {
    const char* what;
    std::function<void(DayFileWindow&, const std::string&)> open;
};

void PrintTo(const OpenWay& way, std::ostream* os)
{
    *os << way.what;
}

class OpenWays : public DayFileWindow, public ::testing::WithParamInterface<OpenWay> {
public:
    void Menu(const std::string& path)
    {
        SetNextFileAnswer(path);
        Trigger("FileMenuOpenDay");
    }
    void Shortcut(const std::string& path)
    {
        // (The scratch editor closed just before: the main window is the
        // active one again once the window system has said so.)
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form(); }));
        SetNextFileAnswer(path);
        QTest::keyClick(&list(), Qt::Key_O, Qt::ControlModifier);
    }
    void Drop(const std::string& path) { DropFile(viewer(), path); }
    void Outside(const std::string& path) { form().OpenDayFileFromOutside(path); }
};

TEST_P(OpenWays, TakeTheNewDayInAndKeepTheOldOneAsAtClose)
{
    const std::string merged = MergedAsAtClose(profile.base(), state().day.ReportNames);
    ASSERT_NE(merged.find(kEdit), std::string::npos);
    const int asked = YesNoQuestionsAsked();
    SetNextYesNoAnswer(true);
    GetParam().open(*this, secondPath);

    EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
    EXPECT_EQ(YesNoQuestionsAsked(), asked + 1);
    EXPECT_EQ(LastYesNoQuestion(), kQuestion);
    EXPECT_EQ(Label("RaceDate"), "Fri 27-Nov-2015");
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Archive/26Nov15.DAY"), merged);
    EXPECT_EQ(StatusNoteText(&form()).toStdString(),
              "Kept the day that was on view as " + profile.Base("Archive/26Nov15.DAY"));
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Data/Furlview.DAT"), secondDay);
    // The new day's first report is on view, as after a start.
    ASSERT_GT(list().itemCount(), 0);
    EXPECT_EQ(list().selectedRow(), 0);
    EXPECT_EQ(state().CurrentViewFile, state().Path(list().itemText(0)));
    EXPECT_TRUE(Viewer() == FileView(0));
    EXPECT_NE(Viewer().find("Fri 27-Nov-2015"), std::string::npos);
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Furlview.TXT").find(kEdit), std::string::npos);
}

// However it comes, a pipe nobody writes is refused at once and the day on
// view stays.
TEST_P(OpenWays, ANamedPipeIsRefusedAtOnce)
{
    const std::string pipe = profile.path() + "Downloads/pipe.DAT";
    ASSERT_TRUE(MakeSpecial(Special::Pipe, pipe));
    const int asked = YesNoQuestionsAsked();
    QElapsedTimer clock;
    clock.start();
    GetParam().open(*this, pipe);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !program->messages.texts.empty(); }, 3000));
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_EQ(program->messages.texts[0], "\"" + pipe + "\" is not a regular file: it is a named pipe.");
    EXPECT_EQ(YesNoQuestionsAsked(), asked);
    EXPECT_EQ(Label("RaceDate"), "Thu 26-Nov-2015");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OpenWays,
    ::testing::Values(OpenWay{"the menu command", [](DayFileWindow& w, const std::string& p) {
                                  static_cast<OpenWays&>(w).Menu(p);
                              }},
                      OpenWay{"Ctrl+O", [](DayFileWindow& w, const std::string& p) {
                                  static_cast<OpenWays&>(w).Shortcut(p);
                              }},
                      OpenWay{"a drop on the window", [](DayFileWindow& w, const std::string& p) {
                                  static_cast<OpenWays&>(w).Drop(p);
                              }},
                      OpenWay{"a file named from outside", [](DayFileWindow& w, const std::string& p) {
                                  static_cast<OpenWays&>(w).Outside(p);
                              }}),
    [](const auto& info) { return CaseName(info.param.what); });

struct KeptCase {
    const char* what;
    std::function<void(TempProfile&, std::string& path)> prepare;
    std::optional<bool> answer;  // the answer to the question, when it comes
    const char* message;     // part of the message, or null for none
};

void PrintTo(const KeptCase& c, std::ostream* os)
{
    *os << c.what;
}

class DayKept : public DayFileWindow, public ::testing::WithParamInterface<KeptCase> {};

// Makes the day file one of these in the Downloads folder; no path when it
// cannot be made here.
std::function<void(TempProfile&, std::string&)> SpecialDayFile(Special kind)
{
    return [kind](TempProfile& profile, std::string& path) {
        path = profile.path() + "Downloads/" + KindName(kind) + ".DAT";
        if (!MakeSpecial(kind, path))
            path.clear();
    };
}

TEST_P(DayKept, TheOldDayStaysInTheWindowAndOnDisk)
{
    std::string path = secondPath;
    GetParam().prepare(profile, path);
    if (path.empty())
        GTEST_SKIP() << "cannot be set up here";
    const FolderFiles before = EntriesUnder(profile.path());
    const std::vector<std::string> items = program->Items();
    const std::string view = Viewer();
    if (GetParam().answer)
        SetNextYesNoAnswer(*GetParam().answer);
    SetNextFileAnswer(path);
    Trigger("FileMenuOpenDay");

    if (GetParam().message) {
        ASSERT_EQ(program->messages.texts.size(), 1u);
        EXPECT_NE(program->messages.texts[0].find(GetParam().message), std::string::npos)
            << program->messages.texts[0];
    } else {
        EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
    }
    EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
    EXPECT_EQ(program->Items(), items);
    EXPECT_TRUE(Viewer() == view);
    EXPECT_EQ(Label("RaceDate"), "Thu 26-Nov-2015");
    EXPECT_EQ(state().day.RaceDate, "Thu 26-Nov-2015");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DayKept,
    ::testing::Values(
        KeptCase{"a file that is no race-data file",
                 [](TempProfile& p, std::string& path) { path = p.Write("Downloads/notes.DAT", "just some notes\n"); },
                 std::nullopt, "notes.DAT\" is not a race-data file:\nit is too short (16 bytes"},
        KeptCase{"a file cut short", [](TempProfile& p, std::string& path) {
                     path = p.Write("Downloads/cut.DAT", ReadBytes(path).substr(0, 5 * 4096));
                 },
                 std::nullopt, "only 4 follow it"},
        KeptCase{"No at the question", [](TempProfile&, std::string&) {}, false, nullptr},
        // What is no regular file is refused at once (a pipe nobody writes
        // would otherwise hold the window for good).
        KeptCase{"a named pipe", SpecialDayFile(Special::Pipe), std::nullopt,
                 "pipe.DAT\" is not a regular file: it is a named pipe."},
        KeptCase{"a socket", SpecialDayFile(Special::Socket), std::nullopt,
                 "socket.DAT\" is not a regular file: it is a socket."},
        KeptCase{"a device", SpecialDayFile(Special::Device), std::nullopt,
                 "device.DAT\" is not a regular file: it is a device."},
        KeptCase{"a folder", SpecialDayFile(Special::Folder), std::nullopt,
                 "folder.DAT\" is not a regular file: it is a folder."},
        KeptCase{"a link to a named pipe", [](TempProfile& p, std::string& path) {
                     SpecialDayFile(Special::Pipe)(p, path);
                     fs::create_symlink(path, p.path() + "Downloads/link.DAT");
                     path = p.path() + "Downloads/link.DAT";
                 },
                 std::nullopt, "link.DAT\" is not a regular file: it is a named pipe."},
        KeptCase{"a failure half way", [](TempProfile& p, std::string&) {
                     fs::create_directories(TemporaryNameFor(p.Base("Furlview.TXT")));
                 },
                 true, "Furlview.TXT"}),
    [](const auto& info) { return CaseName(info.param.what); });

// Writes `bytes` into the file at path in three pieces with pauses between,
// as a downloader does, from a process of its own; returns that process.
pid_t WriteInPieces(const std::string& path, const std::string& bytes, int pauseMs)
{
    const std::size_t third = bytes.size() / 3;
    const pid_t child = ::fork();
    if (child == 0) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t at = 0;
        for (int piece = 0; fd >= 0 && piece < 3; ++piece) {
            const std::size_t n = piece < 2 ? third : bytes.size() - at;
            if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n))
                ::_exit(1);
            at += n;
            if (piece < 2)
                ::usleep(static_cast<useconds_t>(pauseMs) * 1000);
        }
        ::_exit(fd >= 0 && ::close(fd) == 0 ? 0 : 1);
    }
    return child;
}

TEST_F(DayFileWindow, ANewDayWrittenInPiecesIsOfferedOnceWhenCompleteAndOpensOnRequest)
{
    const std::string raceData = profile.Base("Data/Furlview.DAT");
    const std::string merged = MergedAsAtClose(profile.base(), state().day.ReportNames);
    const FolderFiles before = EntriesUnder(profile.base());
    const pid_t writer = WriteInPieces(raceData, secondDay, 400);
    int offers = 0;
    bool offeredWhileWriting = false, wasShown = false, written = false;
    QElapsedTimer clock;
    clock.start();
    // While the file is written and for a while after it is complete.
    while (clock.elapsed() < 5000 && !(written && offers > 0 && clock.elapsed() > 2000)) {
        if (!written) {
            int status = 0;
            written = ::waitpid(writer, &status, WNOHANG) == writer;
            if (written) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
        }
        const bool shown = Bar()->isVisible();
        if (shown && !wasShown) {
            ++offers;
            offeredWhileWriting |= !written && ReadBytes(raceData).size() < secondDay.size();
        }
        wasShown = shown;
        QTest::qWait(10);
    }
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(offeredWhileWriting);
    EXPECT_EQ(BarText(), "A new race day has arrived: Fri 27-Nov-2015.");
    // Nothing changes until the user says so: only the race-data file is new.
    FolderFiles now = EntriesUnder(profile.base());
    EXPECT_EQ(Differences(before, now), " Data/Furlview.DAT");
    EXPECT_EQ(Label("RaceDate"), "Thu 26-Nov-2015");

    // "Not now", and the same file is not offered again.
    QTest::mouseClick(form().findChild<QPushButton*>("ArrivalNotNow"), Qt::LeftButton);
    EXPECT_FALSE(Bar()->isVisible());
    QTest::qWait(300);
    EXPECT_FALSE(Bar()->isVisible());

    // Another file put in its place by a rename is offered, and "Open it"
    // opens it without a further question.
    const std::string third = sampleday::ScrambleRaceData(sampleday::MakeDayText({3, 15340}), 15340);
    profile.Write("QuillmarshData/Furlview/Data/next.tmp", third);
    fs::rename(profile.Base("Data/next.tmp"), raceData);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Bar()->isVisible(); }, 3000));
    EXPECT_EQ(BarText(), "A new race day has arrived: Sat 28-Nov-2015.");
    const int asked = YesNoQuestionsAsked();
    QTest::mouseClick(form().findChild<QPushButton*>("ArrivalOpen"), Qt::LeftButton);
    EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
    EXPECT_EQ(YesNoQuestionsAsked(), asked);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_EQ(Label("RaceDate"), "Sat 28-Nov-2015");
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Archive/26Nov15.DAY"), merged);
    QTest::qWait(300);
    EXPECT_FALSE(Bar()->isVisible());  // the day taken in is not offered
}

// A large day file is read and checked as one of the window's jobs, before
// the question: its progress shows ("Reading the day file", then "Checking
// the day file") and Cancel there changes nothing and asks nothing.
TEST_F(DayFileWindow, ALargeDayFileIsReadAsAJobThatShowsItsProgressAndCanBeCancelled)
{
    SetProgressTiming({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    std::string text = sampleday::MakeDayText({2, kFri27Nov2015});
    text.pop_back();  // its end mark, put back once after the copies
    std::string copies;
    for (int i = 0; i < 7; ++i)
        copies += text;
    const std::string big = profile.Write("Downloads/big.DAT", sampleday::ScrambleRaceData(copies + "\x1A", kFri27Nov2015));
    const FolderFiles before = EntriesUnder(profile.path());
    const int asked = YesNoQuestionsAsked();

    for (const char* stage : {"Reading the day file", "Checking the day file"}) {
        SCOPED_TRACE(stage);
        ProgressWatch watch([stage](const std::string& shown) { return Begins(shown, stage); });
        SetNextFileAnswer(big);
        Trigger("FileMenuOpenDay");
        EXPECT_TRUE(watch.clicked);
        EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
        EXPECT_EQ(YesNoQuestionsAsked(), asked);
        EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
        EXPECT_EQ(Label("RaceDate"), "Thu 26-Nov-2015");
        EXPECT_TRUE(form().findChild<QAction*>("FileMenuOpenDay")->isEnabled());
    }

    // Without a cancel, the question comes once the file is read and checked.
    ProgressWatch watch;
    SetNextYesNoAnswer(false);
    SetNextFileAnswer(big);
    Trigger("FileMenuOpenDay");
    EXPECT_EQ(YesNoQuestionsAsked(), asked + 1);
    const std::vector<std::string> texts = watch.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Reading the day file");
    EXPECT_EQ(texts[1], "Checking the day file");
    EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
    SetProgressTiming({});
}

TEST_F(DayFileWindow, WhileOpeningIsNotAllowedADropIsRefusedAndAFileFromOutsideWaits)
{
    QAction* open = form().findChild<QAction*>("FileMenuOpenDay");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    open->setEnabled(false);  // as a print job does

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(secondPath))});
    QDragEnterEvent enter(viewer().viewport()->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(viewer().viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());

    SetNextYesNoAnswer(true);
    form().OpenDayFileFromOutside(secondPath);
    QTest::qWait(300);
    EXPECT_EQ(Label("RaceDate"), "Thu 26-Nov-2015");
    open->setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Label("RaceDate") == "Fri 27-Nov-2015"; }, 3000));
    EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts[0];
}

}  // namespace
}  // namespace fv
