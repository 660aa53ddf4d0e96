/*
 * Checks start-up, shut-down and the single-instance lock by what they leave in a temporary
 * profile folder, in the window and in recorded messages. The in-process tests fill a TempProfile
 * first and then construct StartedProgram, because start-up acts on what the profile holds at that
 * moment. The Program tests fork and exec the built program, take the appearance of a report's
 * file as the sign that the day is being split, and stop it with SIGTERM. Inner braces end one run
 * before its files are checked or a second start follows on the same profile.
 */
#include "app/program.hpp"
#include "app/splash.hpp"
#include "app/startup.hpp"
#include "app/windows.hpp"
#include "app/support_files.hpp"
#include "platform/core/files.hpp"
#include "platform/core/instance_lock.hpp"
#include "platform/widgets/work_progress.hpp"
#include "sampleday/sample_day.hpp"
#include "support/program_fixture.hpp"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fv {
namespace {

// The first line of the page shown when there is no day. A plus sign stands at every eighth
// column, beginning with the first.
const char* const kRuler = "+-------+-------+-------+-------+-------+-------+-------+-------+-------+-------";

// Finds a label by its Qt object name anywhere below the form. The result of findChild is used
// directly, so the name must belong to a QLabel that exists there.
std::string Label(TMainForm& form, const char* name)
{
    return form.findChild<QLabel*>(name)->text().toStdString();
}

// Taking the day in shows its stages in the splash (here at once, instead
// of after half a second), and the splash is plain again once it is done.
TEST(StartUp, TheSplashShowsTakingTheDayInByStage)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    SetProgressTiming({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    TSplash splash;
    splash.show();
    std::vector<std::string> shown;
    // An interval of 0 makes the timer fire whenever the event loop has nothing else waiting. It
    // samples the splash during StartRun, so it sees a stage only if events are processed while
    // that stage's text is showing.
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const std::string text = splash.stageText().toStdString();
        // Empty text is skipped and a repeat of the last entry is dropped, so the samples
        // Decoding, Decoding, Listing leave two entries.
        if (!text.empty() && (shown.empty() || shown.back() != text))
            shown.push_back(text);
    });
    look.start();
    {
        // Declaration order matters: the windows are destroyed first, then the state they were
        // made with, and the message recorder last, so it is still there while the windows go.
        RecordedMessages messages;
        RunState state;
        ProgramWindows windows = MakeWindows(state, NoPrinters());
        StartRun(state, windows, splash);
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_FALSE(windows.main->reportList().Items().empty());
        windows.main->close();
    }
    // Replaces the zero delays before the checks, so that tests running later in the same process
    // do not inherit them.
    SetProgressTiming({});
    // Tells whether some sampled text begins with the given words. With a start position of 0,
    // rfind can match only at the very beginning, so "Listing" inside a longer text does not
    // count.
    auto seen = [&](const std::string& start) {
        return std::any_of(shown.begin(), shown.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(seen("Decoding"));
    const std::size_t reports = sampleday::ReportNamesOf({}).size();
    // The counter must be seen at its end value: with 40 reports the text would be "Splitting 40
    // of 40 reports". This also ties the total shown to the number of reports in the sample day.
    EXPECT_TRUE(seen("Splitting " + std::to_string(reports) + " of " + std::to_string(reports) + " reports"));
    EXPECT_TRUE(seen("Listing"));
    EXPECT_TRUE(splash.stageText().isEmpty());
}

TEST(StartUp, OnASampleDayShowsDateIdListAndFirstReport)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    // The line ends in CR LF, which must not become part of the ID: the label below shows just the
    // four digits with two spaces on either side.
    profile.Write("QuillmarshData/Furlview/Exec/Furlview.UID", "1234\r\n");

    StartedProgram program;
    EXPECT_TRUE(program.messages.texts.empty());
    EXPECT_EQ(Label(*program.form, "RaceDate"), "Thu 26-Nov-2015");
    EXPECT_EQ(Label(*program.form, "IDlabel"), "  1234  ");
    EXPECT_NE(program.form->windowTitle().toStdString().find("        Build :  1519872491"), std::string::npos);

    // Files written: the day's text (with the ID), options, help pages, schedule, launcher.
    std::string day = profile.Read("QuillmarshData/Furlview/Furlview.TXT");
    // The ID comes from the UID file written above, so finding it here shows that the setting was
    // read before the day's text was written.
    EXPECT_NE(day.find("ID: 1234"), std::string::npos);
    // The whole file is compared, so line order and the CR LF endings count as well as the default
    // values.
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Exec/Furlview.OPT"),
              "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n27\r\n");
    // A page is made for B too, although the default kinds in the options file are A, X and E.
    for (const char* page : {"A", "X", "E", "B"})
        EXPECT_TRUE(profile.Exists(std::string("QuillmarshData/Furlview/Help/") + page + "-Report.HLP"));
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/SimoDump.Lst"));
    std::string launcher = profile.Read("Desktop/Quillmarsh FURLVIEW.desktop");
    // The double quotes keep the path one argument in the desktop entry even if the profile
    // folder's name has a space in it.
    EXPECT_NE(launcher.find("Exec=\"" + profile.base() + "Exec/Furlview.EXE\""), std::string::npos);

    // The list starts with the E reports (B is not among the default kinds) and
    // the first of them is on view.
    std::vector<std::string> items = program.Items();
    // Ends the test on an empty list, since items[0] is read further down.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.size() % 15, 0u);
    // The first item is the E report that sorts first.
    std::vector<std::string> names = sampleday::ReportNamesOf({});
    // Strings compare their characters as unsigned, so this start value sorts after any plain
    // ASCII name and the first E report replaces it. If the sample had no E report it would stay
    // as it is and the comparison below would fail.
    std::string firstE = "\xFF";
    for (const std::string& name : names)
        if (name[0] == 'E' && name < firstE)
            firstE = name;
    EXPECT_EQ(items[0], firstE);
    EXPECT_EQ(program.list().selectedRow(), 0);
    EXPECT_EQ(program.state.CurrentViewFile, profile.Base(items[0]));
    EXPECT_EQ(program.form->ViewerText(), ReadLinesJoined(profile.Base(items[0])));
    EXPECT_EQ(program.state.day.ScheduleLines.size(), 57u);
}

// The default TempProfile already has the folder tree but no day in it. Start-up must then open
// quietly with a page of directions, and closing must not invent a day's text.
TEST(StartUp, WithNothingFoundOpensEmptyAndClosingWritesOnlyOptions)
{
    TempProfile profile;
    {
        StartedProgram program;
        EXPECT_TRUE(program.messages.texts.empty());
        EXPECT_EQ(program.list().itemCount(), 0);
        // The ruler line, and below it where the day file goes.
        const std::string page = program.form->ViewerText();
        // Taking one character more than the ruler's length includes the line break, so a longer
        // first line would fail too.
        EXPECT_EQ(page.substr(0, std::string(kRuler).size() + 1), std::string(kRuler) + "\n");
        EXPECT_NE(page.find(profile.Base("Data/Furlview.DAT")), std::string::npos) << page;
        EXPECT_NE(page.find("at every start"), std::string::npos) << page;
        EXPECT_EQ(page.find("has made its folder tree"), std::string::npos) << page;
        EXPECT_TRUE(program.state.CurrentViewFile.empty());
        // With no day to take a date from, the label keeps its initial wording.
        EXPECT_EQ(Label(*program.form, "RaceDate"), "Race Date");
        EXPECT_EQ(Label(*program.form, "IDlabel"), "  0000  ");
        // Start-up has already written the options file. Removing it here means that finding it
        // after the scope proves that closing wrote it.
        std::filesystem::remove(profile.Base("Exec/Furlview.OPT"));
        program.form->close();
        EXPECT_TRUE(program.messages.texts.empty());
    }
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Exec/Furlview.OPT"));
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.TXT"));
}

TEST(StartUp, TheFirstStartOnAnEmptyHomeMakesTheTreeAndSaysSoOnce)
{
    // Passing false gives a home without the QuillmarshData tree, which the next line makes sure
    // of.
    TempProfile profile(false);
    ASSERT_FALSE(profile.Exists("QuillmarshData"));
    {
        StartedProgram program;
        // The text after << is evaluated only when the check fails, so texts[0] is not read while
        // the list is empty.
        EXPECT_TRUE(program.messages.texts.empty()) << program.messages.texts[0];
        for (const char* folder : {"Data", "Exec", "Help", "Archive"})
            EXPECT_TRUE(std::filesystem::is_directory(profile.Base(folder))) << folder;
        // The comparison is for equality: the owner has read, write and search rights, and a
        // single bit for group or others would fail it.
        EXPECT_EQ(std::filesystem::status(profile.base()).permissions(), std::filesystem::perms::owner_all);
        const std::string page = program.form->ViewerText();
        EXPECT_NE(page.find("has made its folder tree"), std::string::npos) << page;
        EXPECT_NE(page.find(profile.base()), std::string::npos) << page;
        EXPECT_NE(page.find(profile.Base("Data/Furlview.DAT")), std::string::npos) << page;
        EXPECT_NE(page.find("Open Day File"), std::string::npos) << page;
        EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Help/E-Report.HLP"));
        // The user ID's setting is made with the default and says what it is,
        // and the page says where it is.
        const std::string uid = profile.Read("QuillmarshData/Furlview/Exec/Furlview.UID");
        // Six characters are the four digits plus CR LF, so the ID stands alone on the first line
        // and the explanation comes after it.
        EXPECT_EQ(uid.substr(0, 6), "0000\r\n");
        EXPECT_NE(uid.find("user ID"), std::string::npos) << uid;
        EXPECT_NE(page.find("user ID"), std::string::npos) << page;
        EXPECT_NE(page.find(profile.Base("Exec/Furlview.UID")), std::string::npos) << page;
    }
    // An ID the user set stays as it is.
    profile.Write("QuillmarshData/Furlview/Exec/Furlview.UID", "4321\r\n");
    // A second start on the same profile. The tree is there now, so the page must not announce it
    // again, and the file changed in between must be read and not overwritten with the default.
    StartedProgram again;
    EXPECT_EQ(again.form->ViewerText().find("has made its folder tree"), std::string::npos);
    EXPECT_EQ(again.state.UserID, "4321");
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Exec/Furlview.UID"), "4321\r\n");
}

TEST(StartUp, AnEmptyUserProfileCountsAsUnset)
{
    TempProfile profile(false);
    ::setenv("USERPROFILE", "", 1);
    StartedProgram program;
    // If the empty value were used as a folder, the base would lack the profile's path in front.
    // Equality with profile.base() shows that the empty value was passed over.
    EXPECT_EQ(program.state.BaseFolder, profile.base());
    EXPECT_TRUE(std::filesystem::is_directory(profile.Base("Exec")));
}

// A profile folder that cannot hold the folder tree is told once, at the
// start, with what it is and what to do; the close has nothing to add.
TEST(StartUp, AProfileFolderThatCannotHoldTheTreeIsToldOnce)
{
    // Both cases point USERPROFILE at the same name; they differ in whether a file is put there
    // first.
    const struct {
        const char* what;
        bool aFile;
        // The folder's name is followed by a slash in one case and not in the other: for a profile
        // at /tmp/t/profile the messages begin with "/tmp/t/profile" is not a folder, and with
        // "/tmp/t/profile/" does not exist.
        std::string says;  // after the folder's name
    } cases[] = {
        {"a file", true, "\" is not a folder: a file of that name is there.\n"},
        {"nothing there", false, "/\" does not exist.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProfile profile(false);
        const std::string named = profile.path() + "profile";
        if (c.aFile)
            profile.Write("profile", "not a folder");
        ::setenv("USERPROFILE", named.c_str(), 1);
        StartedProgram program;
        // Stops here unless there is exactly one message, because texts[0] is read next.
        ASSERT_EQ(program.messages.texts.size(), 1u);
        EXPECT_EQ(program.messages.texts[0], "The profile folder \"" + named + c.says +
                                                 "Set USERPROFILE (or HOME) to your own folder and start Furlview "
                                                 "again.");
        program.form->show();
        program.form->close();
        program.form = nullptr;
        EXPECT_EQ(program.messages.texts.size(), 1u) << program.messages.texts.back();
    }
}

TEST(StartUp, DayTextWithoutRaceDataIsListedAndTheDateKeepsItsText)
{
    TempProfile profile;
    sampleday::Options options;
    // Only the day's text is written, in place of a whole sample day. The reports can still be
    // split and listed, but nothing supplies a date, so its label stays unchanged.
    profile.Write("QuillmarshData/Furlview/Furlview.TXT", sampleday::MakeDayText(options));
    StartedProgram program;
    EXPECT_TRUE(program.messages.texts.empty());
    EXPECT_EQ(Label(*program.form, "RaceDate"), "Race Date");
    EXPECT_GT(program.list().itemCount(), 0);
}

TEST(StartUp, SecondStartReadsOptionsAndAppendsG)
{
    TempProfile profile;
    // Written before the start so that start-up reads these values in place of the defaults. The
    // third line, KY, comes back as KYG.
    profile.Write("QuillmarshData/Furlview/Exec/Furlview.OPT", "0000\r\nAXEB\r\nKY\r\nE5\r\n");
    StartedProgram program;
    EXPECT_EQ(program.state.settings.TrackLetters, "KYG");
    EXPECT_EQ(program.state.Print.mode, 6);
    EXPECT_TRUE(program.state.Print.paper.LegalFlag);
    EXPECT_FALSE(program.state.Print.paper.DuplexFlag);
    EXPECT_EQ(program.state.settings.EMax, 5);
    EXPECT_EQ(Label(*program.form, "SpinFont"), "     PCL Portrait 6pt        ");
}

TEST(StartUp, AFolderMissingFromTheTreeIsMadeAndStartUpGoesOn)
{
    // Data is not among the cases, because the day file has its place there and the last check
    // needs a day to list.
    for (const char* folder : {"Exec", "Help", "Archive"}) {
        // A fresh profile for each folder, so that one case cannot profit from what the start in
        // another has made.
        TempProfile profile;
        sampleday::WriteSampleDay(profile.base(), {});
        std::filesystem::remove_all(profile.Base(folder));
        StartedProgram program;
        EXPECT_TRUE(program.messages.texts.empty()) << folder << ": " << program.messages.texts[0];
        EXPECT_TRUE(std::filesystem::is_directory(profile.Base(folder))) << folder;
        EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Exec/Furlview.OPT"));
        EXPECT_GT(program.list().itemCount(), 0) << folder;
    }
}

// The options are handled before the help pages and the listing. A failure there ends the
// remaining steps but not the program, so the user gets one message naming the file and an empty
// window.
TEST(StartUp, AStepThatFailsShowsOneMessageAndTheWindowStillOpens)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    // A folder where the options file goes: it can be neither read nor written.
    std::filesystem::create_directories(profile.Base("Exec/Furlview.OPT"));
    StartedProgram program;
    ASSERT_EQ(program.messages.texts.size(), 1u);
    EXPECT_NE(program.messages.texts[0].find("Furlview.OPT"), std::string::npos);
    // The steps after the failing one were skipped.
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Help/A-Report.HLP"));
    EXPECT_EQ(program.list().itemCount(), 0);
    program.form->show();
    EXPECT_TRUE(program.form->isVisible());
}

TEST(StartUp, ClosingMergesTheDayBackAndRemovesTheReportFiles)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    // Kept outside the scope because the program's state, from which the name is copied, is gone
    // when the files are checked.
    std::string first;
    {
        StartedProgram program;
        first = program.state.day.ReportNames.at(0);
        EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/" + first));
        // The window is gone before the merge starts.
        program.form->show();
        // The window must really be on screen first; otherwise finding it hidden during shut-down
        // would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.form));
        // Starts as true so that the test also fails if the shut-down is never called.
        bool shownDuringShutDown = true;
        // Puts the test's own function in the place of the shut-down. It has to call CleanUp
        // itself, or the day would not be merged back and the checks after the scope would fail.
        program.form->SetShutDown([&] {
            shownDuringShutDown = program.form->isVisible();
            CleanUp(program.state, program.form);
        });
        program.form->close();
        EXPECT_FALSE(shownDuringShutDown);
    }
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + first));
    // In the merged text a report is marked by @ in front of its name.
    EXPECT_NE(profile.Read("QuillmarshData/Furlview/Furlview.TXT").find("@" + first), std::string::npos);
}

TEST(StartUp, ASplitThatFailsPartWayLeavesTheDaysTextWhole)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    std::vector<std::string> names = sampleday::ReportNamesOf({});
    // A folder where the tenth report's file should go: creating it fails.
    std::filesystem::create_directory(profile.Base(names.at(9)));
    std::string day;
    {
        StartedProgram program;
        ASSERT_EQ(program.messages.texts.size(), 1u);
        // Read after the failed start and compared again after the close. Closing with an empty
        // report list must not replace the text with a merge of nothing.
        day = profile.Read("QuillmarshData/Furlview/Furlview.TXT");
        // The last report lies beyond the tenth, where the split stopped, so finding it shows that
        // the text was not cut off at the failure.
        EXPECT_NE(day.find("@" + names.back()), std::string::npos);
        // No report is listed whose files were never made.
        EXPECT_TRUE(program.state.day.ReportNames.empty());
        EXPECT_EQ(program.list().itemCount(), 0);
        program.form->close();
    }
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Furlview.TXT"), day);
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Exec/Furlview.OPT"));
    // Nothing but the day's text and the folder in the way: the report files
    // made before the failure went with it.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(profile.base()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"Furlview.TXT", "SimoDump.Lst", "Data", "Exec", "Help", "Archive",
                                           names.at(9)}));
}

TEST(SingleInstance, SecondCopyShowsTheMessageAndEnds)
{
    TempProfile profile;
    // A flock lock belongs to the open file description, not to the process. The lock held through
    // this descriptor therefore blocks the program's own attempt, even though RunFurlview runs in
    // this same process.
    int fd = ::open(InstanceLockPath(profile.base(), kInstanceLockName).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    RecordedMessages messages;
    auto started = std::chrono::steady_clock::now();
    int rc = RunFurlview(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    auto waited = std::chrono::steady_clock::now() - started;
    ::close(fd);
    EXPECT_EQ(rc, 1);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Whoa!  Only one instance of Furlview.EXE at a time.");
    // The second copy keeps trying for about two seconds, which gives a copy that is just closing
    // time to finish. The bound is a little lower to allow for timing.
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

// The kernel drops a flock lock when the last descriptor for it is closed, which happens at the
// end of the process, while the lock file itself stays. The leftover file must therefore not count
// as a running copy.
TEST(SingleInstance, LockLeftByACopyThatDiedIsTaken)
{
    TempFolder tree;
    pid_t holder = ::fork();
    if (holder == 0) {
        int fd = ::open(InstanceLockPath(tree.path(), kInstanceLockName).c_str(), O_RDWR | O_CREAT, 0600);
        ::flock(fd, LOCK_EX);
        ::_exit(0);  // ends without releasing it
    }
    int status = 0;
    ::waitpid(holder, &status, 0);
    // The attempt is made in a second child, so the lock does not stay with the test process. The
    // exit status carries the result: 0 when the lock was taken, 1 when it was not.
    pid_t next = ::fork();
    if (next == 0)
        ::_exit(AcquireInstanceLock(tree.path(), kInstanceLockName, 2000) ? 0 : 1);
    ::waitpid(next, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Program, RunsAsAProcessAndAStopRequestClosesItTheNormalWay)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    // The name whose file is polled for: it appears during the split and must be gone again after
    // the merge.
    const std::string report = sampleday::ReportNamesOf({}).at(0);
    pid_t child = ::fork();
    // The child is replaced by the real program and inherits the environment of the test. If exec
    // fails, the child ends with 127 through _exit, which skips the test process's own exit
    // handlers.
    if (child == 0) {
        ::execl(FV_PROGRAM, FV_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until the day has been split (the report files appear), then ask it to stop.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool split = false;
    // Looks every 20 ms for up to 30 seconds. A timeout is not reported here but by the check on
    // split below, after the child has been stopped and collected.
    while (!split && std::chrono::steady_clock::now() < deadline) {
        split = profile.Exists("QuillmarshData/Furlview/" + report);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGTERM);  // while it may still be starting: it closes once it runs
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(split);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Shut-down ran: the report files are merged back and gone.
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + report));
    EXPECT_NE(profile.Read("QuillmarshData/Furlview/Furlview.TXT").find("@" + report), std::string::npos);
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Exec/Furlview.OPT"));
}

// Runs the program as a process on the profile; stops it with a signal once
// the day has been split (before that, `beforeStop` may spoil something).
struct ProgramRun {
    // Whether the report's file was seen before the deadline.
    bool split = false;
    // True if the process ended on its own after the stop request, false if it had to be killed.
    bool ended = false;
    // The raw value from waitpid, to be read with WIFEXITED and WEXITSTATUS.
    int status = 0;
    // What the process wrote to standard error, up to its end.
    std::string errors;
};

// Starts the program with its standard error on a pipe, waits for the report's file, calls
// beforeStop, sends SIGTERM and collects the result. Missing a deadline does not stop the
// function: a split that never comes only leaves split false, and the stop request is sent all the
// same.
ProgramRun RunAndStop(TempProfile& profile, const std::string& report, void (*beforeStop)(TempProfile&),
                      std::chrono::seconds waitForSplit = std::chrono::seconds(30))
{
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::execl(FV_PROGRAM, FV_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ProgramRun run;
    auto deadline = std::chrono::steady_clock::now() + waitForSplit;
    while (!run.split && std::chrono::steady_clock::now() < deadline) {
        run.split = profile.Exists("QuillmarshData/Furlview/" + report);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the window is up
    beforeStop(profile);
    ::kill(child, SIGTERM);
    // The shut-down gets 30 seconds of its own, whatever the wait for the split has used up.
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!run.ended && std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG, waitpid returns 0 while the child still runs and the child's number once
        // it has ended, so the loop can keep an eye on the deadline.
        run.ended = ::waitpid(child, &run.status, WNOHANG) == child;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The kill keeps a hanging program from blocking the test run. The flag ended stays false,
    // which is how callers tell this from a normal end.
    if (!run.ended) {  // waiting for an answer nobody gives
        ::kill(child, SIGKILL);
        ::waitpid(child, &run.status, 0);
    }
    char buffer[4096];
    ssize_t n;
    // Reads until end of file. That comes because the parent closed its own copy of the write end
    // after the fork and the child's copies went with the child.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.errors.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    return run;
}

TEST(Program, AStopRequestWhoseShutDownFailsTellsOnStandardErrorAndEndsWithAnError)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    const std::string report = sampleday::ReportNamesOf({}).at(0);
    // This is done after the split, so that start-up itself goes through undisturbed. The x inside
    // makes the folder non-empty, so a plain remove cannot clear it out of the way.
    ProgramRun run = RunAndStop(profile, report, [](TempProfile& p) {
        // The options cannot be written: their temporary file's place is taken by a folder.
        std::filesystem::create_directories(p.Base(TemporaryNameFor("Exec/Furlview.OPT")) + "/x");
    });
    EXPECT_TRUE(run.split);
    ASSERT_TRUE(run.ended) << "the shut-down waited for an answer";
    EXPECT_TRUE(WIFEXITED(run.status));
    // The failure has to show in the exit status and on standard error, since a message box would
    // wait for someone to answer it.
    EXPECT_NE(WEXITSTATUS(run.status), 0);
    EXPECT_NE(run.errors.find("Furlview.OPT"), std::string::npos) << run.errors;
    // What could be done was done: the day is merged back.
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + report));
    EXPECT_NE(profile.Read("QuillmarshData/Furlview/Furlview.TXT").find("@" + report), std::string::npos);
}

TEST(Program, AStopRequestWhileAStartUpMessageWaitsForOkEndsTheProgram)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    // Start-up shows a message and waits for OK: a folder stands where the options file goes.
    std::filesystem::create_directories(profile.Base("Exec/Furlview.OPT"));
    // No file has the name "never split", so the wait runs its full two seconds, long enough for
    // the message box to come up. For that reason split is not checked afterwards.
    ProgramRun run = RunAndStop(profile, "never split", [](TempProfile&) {}, std::chrono::seconds(2));
    ASSERT_TRUE(run.ended) << "the program waited in the message box";
    EXPECT_TRUE(WIFEXITED(run.status));
    EXPECT_NE(WEXITSTATUS(run.status), 0);  // the options could not be written at close either
    EXPECT_NE(run.errors.find("Furlview.OPT"), std::string::npos) << run.errors;
}

TEST(StartUp, RemovesTemporaryFilesThatAKilledRunLeftBehind)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    // The three names cover the base folder and a subfolder. The files are in place before the
    // start, so the start-up is what must remove them.
    for (const char* name : {"Furlview.TXT", "Exec/Furlview.OPT", "A01Kee"})
        profile.Write("QuillmarshData/Furlview/" + TemporaryNameFor(name), "half written");
    StartedProgram program;
    EXPECT_TRUE(program.messages.texts.empty());
    for (const char* name : {"Furlview.TXT", "Exec/Furlview.OPT", "A01Kee"})
        EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + TemporaryNameFor(name))) << name;
    EXPECT_GT(program.list().itemCount(), 0);
}

}  // namespace
}  // namespace fv
