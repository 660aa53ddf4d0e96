// PRINT on the real main window while the private scheduler goes away: in the
// middle of a raw job's transfer, and before a driver job. The program keeps
// running, the job ends in bounded time, the work files go, and the day's
// files stay as they were. Every test leaves the scheduler running again.
#include "e2e/cups_test_support.hpp"
#include "e2e/program_on_scheduler.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/files.hpp"
#include "platform/cups/printers.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/print_job.hpp"
#include "printing/print_log.hpp"
#include "state/folder_tree.hpp"
#include "support/program_fixture.hpp"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long a PRINT may take to end once its scheduler has gone; past it the
// test program stops rather than wait for ever.
constexpr std::chrono::seconds kPrintLimit(60);

// The documents a scheduler's request folder holds, as they arrive and once
// they are queued (not its jobs' control files).
std::set<std::string> DocumentsIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename().string().rfind('c', 0) != 0)
            names.insert(entry.path().string());
    return names;
}

// Every file of the folder tree and its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = ReadBytes(entry.path().string());
    return files;
}

class SchedulerStops : public e2e::ProgramOnScheduler {
protected:
    void SetUp() override
    {
        ProgramOnScheduler::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!e2e::SchedulerControl("pid"))
            GTEST_SKIP() << "the wrapper offers no scheduler control helper";
    }
    void TearDown() override
    {
        program.reset();
        if (e2e::SchedulerControl("pid")) {
            EXPECT_TRUE(e2e::SchedulerControl("start")) << "the scheduler did not start again";
        }
        ProgramOnScheduler::TearDown();
    }

    // Makes the job large: the first checked report repeated until the print
    // file holds about the given number of bytes.
    void GrowFirstCheckedReport(std::size_t bytes)
    {
        for (const ReportRow& item : Items()) {
            if (item.name.empty() || !item.checked)
                continue;
            const std::string path = CaselessPath(profile.base(), item.name);
            const std::string report = ReadBytes(path);
            ASSERT_FALSE(report.empty());
            std::string grown;
            grown.reserve(bytes + report.size());
            while (grown.size() < bytes)
                grown += report;
            std::ofstream(path, std::ios::binary | std::ios::trunc) << grown;
            ASSERT_EQ(ReadBytes(path).size(), grown.size());
            return;
        }
        FAIL() << "no checked report";
    }

    // The raw stream PRINT composes now, made apart from the program's folder.
    std::size_t ComposedPclSize()
    {
        WritePrintFile(profile.base(), Items(), MakePrintStamp(e2e::Thursday()));
        const std::string printFile = CaselessPath(profile.base(), kPrintFile);
        apart.Write(kPrintFile, ReadBytes(printFile));
        DeleteIfExists(printFile);
        ComposePCL(apart.path(), kPrintFile, 'G', false, false);
        return apart.Read(kPclOutputFile).size();
    }

    void ExpectJobCleanedUp(const std::map<std::string, std::string>& before)
    {
        EXPECT_TRUE(program->form->isVisible());
        EXPECT_TRUE(program->form->findChild<QPushButton*>("PrintButton")->isEnabled());
        EXPECT_FALSE(FileExists(CaselessPath(profile.base(), kPrintFile)));
        EXPECT_FALSE(FileExists(CaselessPath(profile.base(), kPclOutputFile)));
        // The failed job is in the day's print log, to be sent again; the
        // day's files are as they were.
        std::map<std::string, std::string> after = Snapshot(profile.base());
        const std::vector<PrintLogEntry> log = ReadPrintLog(CaselessPath(profile.base(), kPrintLogFile));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().status.step, JobStep::NotSent) << log.back().status.text;
        after.erase(CaselessPath(profile.base(), kPrintLogFile));
        EXPECT_TRUE(after == before) << "the day's files changed";
    }

    TempFolder apart;
};

// The scheduler is frozen as soon as the job's document starts to arrive,
// the bytes it has by then are measured, and it is then stopped: the stop
// lands in the middle of the transfer whenever that is well short of the job.
TEST_F(SchedulerStops, InTheMiddleOfARawJobThePrintEndsAndTheProgramGoesOn)
{
    Start('7');
    GrowFirstCheckedReport(6u << 20);
    const std::size_t pclSize = ComposedPclSize();
    const std::map<std::string, std::string> before = Snapshot(profile.base());
    const std::string requestDir = *e2e::SchedulerControl("requestdir");
    const pid_t pid = std::stoi(*e2e::SchedulerControl("pid"));
    const std::set<std::string> oldFiles = DocumentsIn(requestDir);
    const int lastJob = e2e::LastJobId();

    std::atomic<bool> printEnded{false};
    std::atomic<bool> stopped{false};
    std::atomic<long long> receivedAtStop{-1};
    std::thread stopper([&] {
        const auto deadline = Clock::now() + kPrintLimit;
        while (!printEnded && Clock::now() < deadline && !stopped) {
            for (const std::string& name : DocumentsIn(requestDir)) {
                std::error_code ec;
                if (oldFiles.count(name) || fs::file_size(name, ec) == 0 || ec)
                    continue;
                kill(pid, SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                receivedAtStop = static_cast<long long>(fs::file_size(name, ec));
                e2e::SchedulerControl("stop");
                stopped = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        while (!printEnded && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!printEnded) {
            std::fprintf(stderr, "PRINT did not end within %lld s of the scheduler's stop\n",
                         static_cast<long long>(kPrintLimit.count()));
            std::_Exit(1);
        }
    });
    ClickPrint();
    printEnded = true;
    stopper.join();

    ASSERT_TRUE(stopped) << "the job's document never reached the scheduler";
    // What the scheduler holds, plus what the socket buffers may hold, is
    // far short of the job: the program was still sending when it stopped.
    EXPECT_LT(receivedAtStop + (2 << 20), static_cast<long long>(pclSize))
        << "the stop came after the transfer: " << receivedAtStop << " of " << pclSize << " bytes";
    // The user is told which printer the job did not reach, and the status
    // cell does not say it went out.
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_EQ(program->messages.texts[0].rfind("Cannot print on " + e2e::DefaultQueue() + ": ", 0), 0u)
        << program->messages.texts[0];
    EXPECT_EQ(program->form->findChild<QLabel*>("PrintStatus")->text().toStdString(), "");
    program->messages.texts.clear();
    ExpectJobCleanedUp(before);

    // Once the scheduler is back the half job is not printed (it waits for a
    // document that never comes), and the next job goes out whole.
    const std::size_t receivedBefore = e2e::ReceivedFiles(e2e::DefaultQueue()).size();
    ASSERT_TRUE(e2e::SchedulerControl("start"));
    const int brokenJob = e2e::LastJobId();
    EXPECT_EQ(brokenJob, lastJob + 1);
    for (const e2e::Job& job : e2e::AllJobs()) {
        if (job.id > lastJob) {
            EXPECT_NE(job.state, IPP_JSTATE_COMPLETED) << "the broken job " << job.id << " printed";
        }
    }
    program->form->findChild<QAction*>("test1")->trigger();
    const auto jobs = e2e::WaitForJobsAfter(brokenJob);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(e2e::ReceivedFiles(e2e::DefaultQueue()).size(), receivedBefore + 1);
    EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts.front();
}

// A driver job with no scheduler: the user is told which printer cannot be
// reached, and nothing of the job stays behind.
TEST_F(SchedulerStops, BeforeADriverJobThePrintIsReportedAndCleanedUp)
{
    Start('2');
    const std::map<std::string, std::string> before = Snapshot(profile.base());
    ASSERT_TRUE(e2e::SchedulerControl("stop"));
    ClickPrint();
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_NE(program->messages.texts[0].find(e2e::DefaultQueue()), std::string::npos) << program->messages.texts[0];
    ExpectJobCleanedUp(before);
}

}  // namespace
}  // namespace fv
