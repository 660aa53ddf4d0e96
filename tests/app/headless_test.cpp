// The runs without a window (--print, --pdf, --list) as a timer or a shell
// runs them: a program without a display. The list is the window's; a run
// that fails says why on one line, ends with status 1 and leaves the folder
// tree as it was; the window and these runs keep out of each other's way.
#include "app/headless.hpp"
#include "app/program.hpp"
#include "browser/forms/main_form.hpp"
#include "platform/core/instance_lock.hpp"
#include "sampleday/sample_day.hpp"
#include "support/case_names.hpp"
#include "support/folder_files.hpp"
#include "support/program_fixture.hpp"
#include "support/program_run.hpp"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fv {
namespace {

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
    sampleday::WriteSampleDay(profile.base(), {});
    const std::map<QString, QString> env{{"CUPS_SERVER", Q(in.path() + "no-scheduler.sock")}};
    // The tree as a start and a close leave it.
    ASSERT_EQ(RunProgram({"--list"}, env).status, 0);
    const FolderFiles before = FilesUnder(profile.path());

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
    EXPECT_EQ(Differences(before, FilesUnder(profile.path())), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessFailure, ::testing::ValuesIn(kFailingRuns),
                         [](const auto& info) { return CaseName(info.param.what); });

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
            whileOpen = FilesUnder(profile.path());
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
        changedByTheRuns = Differences(whileOpen, FilesUnder(profile.path()));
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

// A --pdf run on the sample day whose day file is a pipe nobody has written
// yet: it holds the profile while it waits to read the day. `before` is the
// folder tree as a start and a close leave it.
struct RunOnAPipedDay {
    RunOnAPipedDay()
    {
        sampleday::WriteSampleDay(profile.base(), {});
        const std::map<QString, QString> env{{"CUPS_SERVER", Q(in.path() + "no-scheduler.sock")}};
        EXPECT_EQ(RunProgram({"--list"}, env).status, 0);
        before = FilesUnder(profile.path());
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        StartProgram(run, {"--pdf", Q(in.path() + "out.pdf"), "--day", Q(pipe)}, env);
    }
    // The pipe opened for writing, which it is once the run has opened it to
    // read the day file; -1 when the run ends first or takes too long.
    int OpenPipe()
    {
        int fd = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO &&
               run.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, 0);
        return fd;
    }
    // Writes the day file into the pipe and waits for the run to end.
    ProgramRun Feed(int fd, const std::string& bytes)
    {
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
        return Finished(run);
    }
    std::string Changed() { return Differences(before, FilesUnder(profile.path())); }

    TempProfile profile;
    TempFolder in;
    const std::string pipe = in.path() + "day.DAT";
    FolderFiles before;
    QProcess run;
};

// A run that waits for its day file holds the profile: a window started
// meanwhile says that a copy runs, and the run goes on undisturbed.
TEST(Headless, AWindowStartedWhileARunHoldsTheProfileIsToldACopyRuns)
{
    RunOnAPipedDay day;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!LockHeld(day.profile) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(LockHeld(day.profile));

    RecordedMessages messages;
    EXPECT_EQ(RunFurlview(App()), 1);
    EXPECT_EQ(messages.texts, std::vector<std::string>{kOneInstanceMessage});
    EXPECT_EQ(ShownMainWindow(), nullptr);

    // The day file arrives, and is none.
    const int fd = day.OpenPipe();
    ASSERT_GE(fd, 0);
    const ProgramRun result = day.Feed(fd, "short");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("is not a race-data file"), std::string::npos) << result.err;
    EXPECT_EQ(day.Changed(), "");
}

// A stop (SIGTERM from a timer's manager) that comes while a run is opening
// its day file undoes the open as any failure would: the day on view, its
// race-data file and its archive folder stay as they were. The stop lands
// once the run has begun to read the day file from its pipe.
TEST(Headless, AStopWhileTheDayFileIsOpenedLeavesTheOldDay)
{
    RunOnAPipedDay day;
    const int fd = day.OpenPipe();
    ASSERT_GE(fd, 0) << Finished(day.run).err;
    day.run.terminate();
    const ProgramRun result = day.Feed(fd, sampleday::ScrambleRaceData(sampleday::MakeDayText({2, 15339}), 15339));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "furlview: Stopped by a signal.\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(day.Changed(), "");
    EXPECT_FALSE(day.in.Exists("out.pdf"));
}

}  // namespace
}  // namespace fv
