// The program killed outright during its shut-down, at moments spread over
// the shut-down, then started again: the day's text is the whole day
// throughout, and the next run ends the normal way with nothing left behind.
#include "faults/canonical_day.hpp"
#include "intake/report_names.hpp"
#include "platform/core/files.hpp"
#include "sampleday/sample_day.hpp"
#include "state/folder_tree.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

pid_t StartProgram()
{
    pid_t child = ::fork();
    if (child == 0) {
        ::execl(FV_PROGRAM, FV_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Starts the program and waits until it has split the day: the help pages
// (written at every start, just before the split) and the last report file
// are there. A report file that a killed run left behind does not count.
pid_t StartAndWaitForSplit(TempProfile& profile)
{
    fs::remove(profile.Base("Help/E-Report.HLP"));
    pid_t child = StartProgram();
    const std::string last = sampleday::ReportNamesOf({}).back();
    auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (profile.Exists("QuillmarshData/Furlview/Help/E-Report.HLP") &&
            profile.Exists("QuillmarshData/Furlview/" + TwinName(last)))
            return child;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return child;
}

// Waits for the program to end; kills it after the time limit.
bool WaitForEnd(pid_t child, int& status, std::chrono::seconds limit)
{
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

bool IsOneOf(const std::string& name, std::initializer_list<std::string> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(KilledDuringShutDown, TheDayStaysWholeAndTheNextRunEndsClean)
{
    TempProfile profile;
    const std::string base = "QuillmarshData/Furlview/";
    profile.Write(base + "Furlview.TXT", CanonicalDay());
    profile.Write(base + "Exec/Furlview.OPT", "0000\r\nAXE\r\nAB\r\n27\r\n");
    for (int delayUs : {0, 500, 2000, 5000, 10000, 20000, 40000, 80000}) {
        SCOPED_TRACE("killed " + std::to_string(delayUs) + " us into the shut-down");
        pid_t child = StartAndWaitForSplit(profile);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the window is up
        ::kill(child, SIGTERM);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_TRUE(WaitForEnd(child, status, std::chrono::seconds(30)));
        // Before or after the merge, never half of it.
        EXPECT_EQ(profile.Read(base + "Furlview.TXT"), CanonicalDay());
        std::string options = profile.Read(base + "Exec/Furlview.OPT");
        EXPECT_TRUE(options == "0000\r\nAXE\r\nAB\r\n27\r\n" || options == "0000\r\nAXE\r\nABG\r\n27\r\n")
            << options;

        // The next run starts on what was left and ends the normal way.
        child = StartAndWaitForSplit(profile);
        ::kill(child, SIGTERM);
        ASSERT_TRUE(WaitForEnd(child, status, std::chrono::seconds(30)));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(profile.Read(base + "Furlview.TXT"), CanonicalDay());
        std::set<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(profile.base()))
            if (entry.is_regular_file())
                left.insert(entry.path().lexically_relative(profile.base()).string());
        for (const std::string& name : left) {
            EXPECT_EQ(name.find(TemporaryNameFor("")), std::string::npos) << name;
            EXPECT_TRUE(name == "Furlview.TXT" || name == "SimoDump.Lst" || name == kTreeLockFile ||
                        name.find('/') != std::string::npos)
                << name;
        }
        profile.Write(base + "Exec/Furlview.OPT", "0000\r\nAXE\r\nAB\r\n27\r\n");
    }
}

// Killed, or told to stop, at moments spread over the making of a large
// day's report files, which goes on once the window shows: the day's text,
// which the split only reads, is whole throughout, and a stop meanwhile ends
// the normal way, the day merged back and no report file left.
TEST(KilledWhileTheReportFilesAreMade, TheDayStaysWholeAndAStopMergesItBack)
{
    TempProfile profile;
    const std::string base = "QuillmarshData/Furlview/";
    // From its first report on: the lines before it are not merged back.
    std::string day = sampleday::MakeLargeDayText(34);
    day.erase(0, day.find("\x0C@"));
    profile.Write(base + "Furlview.TXT", day);
    for (int signal : {SIGKILL, SIGTERM}) {
        for (int delayMs : {0, 5, 20, 50, 100, 200}) {
            SCOPED_TRACE(std::string(signal == SIGKILL ? "killed " : "stopped ") + std::to_string(delayMs) +
                         " ms after the help pages");
            fs::remove(profile.Base("Help/E-Report.HLP"));
            pid_t child = StartProgram();
            for (auto deadline = Clock::now() + std::chrono::seconds(60);
                 Clock::now() < deadline && !profile.Exists(base + "Help/E-Report.HLP");)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            ::kill(child, signal);
            int status = 0;
            ASSERT_TRUE(WaitForEnd(child, status, std::chrono::seconds(60)));
            EXPECT_TRUE(profile.Read(base + "Furlview.TXT") == day) << "the day's text is not whole";
            if (signal == SIGKILL)
                continue;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            for (const auto& entry : fs::directory_iterator(profile.Base(""))) {
                if (entry.is_regular_file()) {
                    EXPECT_TRUE(IsOneOf(entry.path().filename().string(), {"Furlview.TXT", "SimoDump.Lst", kTreeLockFile}))
                        << entry.path();
                }
            }
        }
    }
}

// Starts the program with args; its standard output and error go nowhere.
pid_t StartProgramWith(const std::vector<std::string>& args)
{
    pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(FV_PROGRAM)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, 1);
        ::dup2(nowhere, 2);
        ::execv(FV_PROGRAM, argv.data());
        ::_exit(127);
    }
    return child;
}

// --pdf killed at moments spread over the run, or ended there by a second
// stop signal: the chosen file is the old one or the whole new one, and
// nothing else is ever left beside it (the file is written without a name
// until it is complete).
TEST(KilledWhileWritingAPdf, TheOldFileOrTheWholeNewOneAndNothingBeside)
{
    TempProfile profile;
    sampleday::WriteRaceDataFile(profile.base(), sampleday::MakeLargeDayText(16), 15338);
    TempFolder out;
    const std::string path = out.path() + "day.pdf";
    const std::string old = "%PDF-1.4 an older file\n";
    ::setenv("CUPS_SERVER", (out.path() + "no-scheduler.sock").c_str(), 1);
    const std::vector<std::string> args{"--pdf", path, "--mode", "7"};

    const auto started = Clock::now();
    int status = 0;
    ASSERT_TRUE(WaitForEnd(StartProgramWith(args), status, std::chrono::seconds(60)));
    const auto took = Clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    for (int tenths : {3, 5, 6, 7, 8, 9}) {
        for (bool twoSignals : {false, true}) {
            SCOPED_TRACE(std::to_string(tenths) + "/10 of the run" + (twoSignals ? ", two stop signals" : ", killed"));
            out.Write("day.pdf", old);
            const pid_t child = StartProgramWith(args);
            std::this_thread::sleep_for(took * tenths / 10);
            ::kill(child, twoSignals ? SIGTERM : SIGKILL);
            if (twoSignals) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ::kill(child, SIGTERM);
            }
            ASSERT_TRUE(WaitForEnd(child, status, std::chrono::seconds(30)));
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(out.path()))
                names.insert(entry.path().filename().string());
            EXPECT_EQ(names, std::set<std::string>{"day.pdf"});
            const std::string now = ReadBytes(path);
            EXPECT_TRUE(now == old || (now.rfind("%PDF-", 0) == 0 && now.ends_with("%%EOF\n"))) << now.size() << " bytes";
        }
    }
    ::unsetenv("CUPS_SERVER");
}

}  // namespace
}  // namespace fv
