// The runs without a window (--print, --pdf, --list) as a timer or a shell
// runs them: a program without a display. The list is the window's; a run
// that fails says why on one line, ends with status 1 and leaves the folder
// tree as it was; the window and these runs keep out of each other's way.
#include "app/headless.hpp"
#include "app/program.hpp"
#include "browser/window/forms/main_form.hpp"
#include "platform/core/instance_lock.hpp"
#include "sampleday/sample_day.hpp"
#include "support/case_names.hpp"
#include "support/folder_files.hpp"
#include "support/program_fixture.hpp"
#include "support/program_run.hpp"
#include "support/silent_scheduler.hpp"
#include "support/special_files.hpp"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fv {
namespace {

namespace fs = std::filesystem;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

const std::string kRefused = "furlview: Furlview is running: close it first.\n";

TEST(Headless, ListIsTheWindowsListReportByReport)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    // Every kind listed, so that the list holds unchecked reports too.
    profile.Write("QuillmarshData/Furlview/Exec/Furlview.OPT", "0000\r\nAXEB\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n27\r\n");
    std::string expected;
    {
        StartedProgram program;
        for (const ReportRow& row : program.list().Items())
            if (!row.name.empty())
                expected += row.name + "\t" + row.name[0] + (row.checked ? "\tchecked\n" : "\tunchecked\n");
    }
    ASSERT_NE(expected.find("\tX\tunchecked\n"), std::string::npos);
    ASSERT_NE(expected.find("\tB\tchecked\n"), std::string::npos);

    const ProgramRun run = RunProgram({"--list"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
}

// A run that fails: what is given, and what standard error says.
struct FailingRun {
    const char* what;
    QStringList args;  // "IN/" stands for a folder outside the profile
    std::string says;
};

void PrintTo(const FailingRun& c, std::ostream* os)
{
    *os << c.what;
}

const FailingRun kFailingRuns[] = {
    {"a PCL job with the scheduler down", {"--print", "--mode", "7"},
     "The print scheduler (IN/no-scheduler.sock) does not answer."},
    {"a driver job with the scheduler down", {"--print", "--mode=2"},
     "The print scheduler (IN/no-scheduler.sock) does not answer."},
    // The printer is looked for first: the day on view is not replaced.
    {"a new day with the scheduler down", {"--print", "--day", "IN/friday.DAT"},
     "The print scheduler (IN/no-scheduler.sock) does not answer."},
    {"a printer named with the scheduler down", {"--print", "--printer", "Laser"},
     "The print scheduler (IN/no-scheduler.sock) does not answer."},
    {"a day file that is none", {"--pdf", "IN/out.pdf", "--day", "IN/short.DAT"}, "IN/short.DAT\" is not a race-data file: it is too short"},
    {"a PDF file in a folder that is not there", {"--pdf", "IN/gone/out.pdf"}, "IN/gone/out.pdf"},
    // What is no regular file is not read as a day (a pipe nobody writes
    // would hold the run for good), and stays.
    {"a day file that is a named pipe", {"--pdf", "IN/out.pdf", "--day", "IN/pipe"},
     "IN/pipe\" is not a regular file: it is a named pipe."},
    {"a day file that is a socket", {"--pdf", "IN/out.pdf", "--day", "IN/socket"},
     "IN/socket\" is not a regular file: it is a socket."},
    {"a day file that is a device", {"--pdf", "IN/out.pdf", "--day", "IN/device"},
     "IN/device\" is not a regular file: it is a device."},
    {"a day file that is a folder", {"--pdf", "IN/out.pdf", "--day", "IN/folder"},
     "IN/folder\" is not a regular file: it is a folder."},
};

class HeadlessFailure : public ::testing::TestWithParam<FailingRun> {};

// The print scheduler is down (nothing listens where CUPS_SERVER points).
TEST_P(HeadlessFailure, SaysWhyOnOneLineAndChangesNothing)
{
    const FailingRun& c = GetParam();
    TempProfile profile;
    TempFolder in;
    in.Write("short.DAT", "not a day");
    in.Write("friday.DAT", sampleday::ScrambleRaceData(sampleday::MakeDayText({2, 15339}), 15339));
    for (Special kind : {Special::Pipe, Special::Socket, Special::Device, Special::Folder})
        if (!MakeSpecial(kind, in.path() + KindName(kind)) && c.args.join(' ').contains(KindName(kind)))
            GTEST_SKIP() << "cannot be set up here";
    const FolderFiles inBefore = EntriesUnder(in.path());
    sampleday::WriteSampleDay(profile.base(), {});
    const std::map<QString, QString> env{{"CUPS_SERVER", Q(in.path() + "no-scheduler.sock")}};
    // The tree as a start and a close leave it.
    ASSERT_EQ(RunProgram({"--list"}, env).status, 0);
    const FolderFiles before = EntriesUnder(profile.path());

    QStringList args = c.args;
    args.replaceInStrings("IN/", Q(in.path()));
    const ProgramRun run = RunProgram(args, env);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string says = c.says;
    for (std::size_t at; (at = says.find("IN/")) != std::string::npos;)
        says.replace(at, 3, in.path());
    EXPECT_EQ(run.err.rfind("furlview: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
    EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
    EXPECT_EQ(Differences(inBefore, EntriesUnder(in.path())), "");
    for (Special kind : {Special::Pipe, Special::Socket, Special::Device, Special::Folder})
        if (KindAt(in.path() + KindName(kind)) != "nothing") {
            EXPECT_EQ(KindAt(in.path() + KindName(kind)), KindName(kind));
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessFailure, ::testing::ValuesIn(kFailingRuns),
                         [](const auto& info) { return CaseName(info.param.what); });

// --pdf onto what stands at its name: a link has the file it leads to
// written and stays a link; what is no regular file is refused, said on one
// line, and stays as it was.
TEST(Headless, APdfFileGoesWhereALinkLeadsAndNothingButAFileIsReplaced)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    ForEachReplacementTarget([](const ReplacementTarget& c, const TempFolder& out, const std::string& path) {
        const ProgramRun run = RunProgram({"--pdf", Q(path)}, {{"CUPS_SERVER", Q(out.path() + "none.sock")}});
        if (c.written) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(out.Read(c.written).substr(0, 5), "%PDF-");
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
            EXPECT_NE(run.err.find("\"" + path + "\""), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
        }
    });
}

// A PDF file needs no printer: with a print scheduler that takes the
// connection and never answers, --pdf writes the file in its usual time and
// never asks the scheduler anything, in a driver mode and a PCL mode.
TEST(Headless, APdfFileAsksThePrintSchedulerNothing)
{
    TempProfile profile;
    TempFolder out;
    sampleday::WriteSampleDay(profile.base(), {});
    SilentScheduler silent(out.path() + "silent.sock");
    for (const char* mode : {"2", "7"}) {
        SCOPED_TRACE(mode);
        const std::string path = out.path() + "mode" + mode + ".pdf";
        const auto started = std::chrono::steady_clock::now();
        const ProgramRun run =
            RunProgram({"--pdf", Q(path), "--mode", mode}, {{"CUPS_SERVER", Q(out.path() + "silent.sock")}});
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "Saved as PDF: " + path + "\n");
        EXPECT_EQ(out.Read("mode" + std::string(mode) + ".pdf").substr(0, 5), "%PDF-");
        EXPECT_EQ(silent.Connections(), 0);
    }
}

// While the window is open, none of the three runs: they do not hand it
// anything (their day file is not offered to the window) and touch nothing.
TEST(Headless, WhileTheWindowIsOpenEachRunIsRefused)
{
    TempProfile profile;
    TempFolder in;
    sampleday::WriteSampleDay(profile.base(), {});
    const std::string friday =
        in.Write("friday.DAT", sampleday::ScrambleRaceData(sampleday::MakeDayText({2, 15339}), 15339));
    const std::string pdf = in.path() + "out.pdf";
    RecordedMessages messages;
    const int asked = YesNoQuestionsAsked();

    const QStringList commands[] = {{"--print", "--day", Q(friday)}, {"--pdf", Q(pdf)}, {"--list"}};
    QProcess runs[3];
    std::vector<ProgramRun> results;
    bool started = false;
    FolderFiles whileOpen;
    std::string dateWhileRefused, changedByTheRuns;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const int status = RunAndWatch([&](TMainForm& form) {
        if (!started) {
            started = true;
            whileOpen = EntriesUnder(profile.path());
            for (int i = 0; i < 3; ++i)
                StartProgram(runs[i], commands[i]);
            return false;
        }
        bool ended = true;
        for (QProcess& run : runs)
            ended = ended && run.state() == QProcess::NotRunning;
        if (!ended && std::chrono::steady_clock::now() < deadline)
            return false;
        for (QProcess& run : runs)
            results.push_back(Finished(run));
        dateWhileRefused = form.findChild<QLabel*>("RaceDate")->text().toStdString();
        changedByTheRuns = Differences(whileOpen, EntriesUnder(profile.path()));
        return true;
    });

    EXPECT_EQ(status, 0);
    ASSERT_EQ(results.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i].status, 1) << commands[i].join(' ').toStdString();
        EXPECT_EQ(results[i].err, kRefused);
        EXPECT_EQ(results[i].out, "");
    }
    EXPECT_EQ(dateWhileRefused, "Thu 26-Nov-2015");
    EXPECT_EQ(changedByTheRuns, "");
    EXPECT_EQ(YesNoQuestionsAsked(), asked);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
    EXPECT_FALSE(in.Exists("out.pdf"));
}

// Whether anyone holds the lock of the profile's folder tree.
bool LockHeld(const TempProfile& profile)
{
    const int fd = ::open(InstanceLockPath(profile.base(), kInstanceLockName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// A run that waits for the print scheduler (one that takes the connection
// and never answers) holds the profile: a window started meanwhile says that
// a copy runs, and the run goes on undisturbed, to its end within the
// scheduler's time limit.
TEST(Headless, AWindowStartedWhileARunHoldsTheProfileIsToldACopyRuns)
{
    TempProfile profile;
    TempFolder in;
    sampleday::WriteSampleDay(profile.base(), {});
    const std::string socket = in.path() + "silent.sock";
    ASSERT_EQ(RunProgram({"--list"}, {{"CUPS_SERVER", Q(in.path() + "no-scheduler.sock")}}).status, 0);
    const FolderFiles before = EntriesUnder(profile.path());
    SilentScheduler silent(socket);

    QProcess run;
    StartProgram(run, {"--print"}, {{"CUPS_SERVER", Q(socket)}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (silent.Connections() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(LockHeld(profile));

    RecordedMessages messages;
    EXPECT_EQ(RunFurlview(App()), 1);
    EXPECT_EQ(messages.texts, std::vector<std::string>{kOneInstanceMessage});
    EXPECT_EQ(ShownMainWindow(), nullptr);

    const ProgramRun result = Finished(run);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("The print scheduler (" + socket + ") does not answer."), std::string::npos) << result.err;
    EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
}

// A stop (SIGTERM from a timer's manager) that comes while a run opens its
// day file undoes the open as any failure would: the day on view, its
// race-data file and the archive folder stay as they were. One that comes
// only once the open is done says that the day was opened. The stop is sent
// as soon as the day on view is kept in the archive, the open's first step;
// the new day is large, so the open has far to go.
TEST(Headless, AStopWhileTheDayFileIsOpenedUndoesTheOpenOrSaysItWasDone)
{
    TempProfile profile;
    TempFolder in;
    sampleday::WriteSampleDay(profile.base(), {});
    ASSERT_EQ(RunProgram({"--list"}).status, 0);
    const FolderFiles before = EntriesUnder(profile.path());
    const std::string dayFile = in.Write("large.DAT", sampleday::ScrambleRaceData(sampleday::MakeLargeDayText(60), 15339));

    QProcess run;
    StartProgram(run, {"--pdf", Q(in.path() + "out.pdf"), "--day", Q(dayFile)});
    const std::string kept = profile.Base("Archive/26Nov15.DAY");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(kept) && run.state() != QProcess::NotRunning &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    run.terminate();
    const ProgramRun result = Finished(run);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(in.Exists("out.pdf"));
    if (result.err == "furlview: Stopped by a signal.\n") {
        EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
    } else {
        // Too late to undo: the new day stands, and the run says so.
        EXPECT_EQ(result.err, "furlview: Stopped by a signal: " + dayFile + " had been opened as the day.\n");
        EXPECT_TRUE(std::filesystem::exists(kept));
        EXPECT_TRUE(SameContent(dayFile, profile.Base("Data/Furlview.DAT")));
    }
}

// A day file opened without a window replaces the day on view without
// cutting that day into report files first: the day is kept in the archive
// byte for byte as its close would have left it, even when one of its report
// files could not have been made.
TEST(Headless, ADayFileIsOpenedWithoutCuttingTheDayOnViewFirst)
{
    TempProfile profile;
    TempFolder in;
    std::string old = sampleday::MakeDayText({});
    old.erase(old.rfind('\x1A'));
    old += "\x0C@A99Old\r\nold only\r\n";
    sampleday::WriteRaceDataFile(profile.base(), old, 15338);
    ASSERT_EQ(RunProgram({"--list"}).status, 0);
    const std::string asClosed = profile.Read("QuillmarshData/Furlview/Furlview.TXT");
    ASSERT_NE(asClosed.find("old only"), std::string::npos);
    // A folder where the day on view would have a report file.
    fs::create_directory(profile.Base("A99Old"));

    const std::string friday =
        in.Write("friday.DAT", sampleday::ScrambleRaceData(sampleday::MakeDayText({2, 15339}), 15339));
    const ProgramRun run = RunProgram({"--pdf", Q(in.path() + "out.pdf"), "--day", Q(friday)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(profile.Read("QuillmarshData/Furlview/Archive/26Nov15.DAY") == asClosed);
    EXPECT_TRUE(SameContent(friday, profile.Base("Data/Furlview.DAT")));
    EXPECT_TRUE(in.Exists("out.pdf"));
}

}  // namespace
}  // namespace fv
