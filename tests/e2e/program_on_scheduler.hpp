#pragma once
// What the printing tests share: the private scheduler (the test is skipped
// without one) with its printer list read afresh around each test, the
// moment they fix the clock at, and the program started on the sample day
// printing on the scheduler's queues.
#include "e2e/cups_test_support.hpp"
#include "platform/core/clock.hpp"
#include "platform/cups/printers.hpp"
#include "support/local_time.hpp"
#include "support/program_fixture.hpp"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace fv::e2e {

// Thursday, 09:03:07: the stamp is "    4 09:03:07".
inline LocalTime Thursday()
{
    return MakeLocalTime(2015, 11, 26, 9, 3, 7, 4);
}

// Skips the calling test when there is no private scheduler; otherwise reads
// its printers afresh, the default queue among them. The caller returns when
// the test is skipped or has failed.
inline void UseScheduler()
{
    if (auto why = SchedulerMissing())
        GTEST_SKIP() << *why;
    SchedulerPrinters().Reread();
    ASSERT_GE(SchedulerPrinters().IndexOf(DefaultQueue()), 0);
}

// The printing tests without the program's windows.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { UseScheduler(); }
    void TearDown() override { SchedulerPrinters().Reread(); }
};

// The printing tests of the main window: the clock fixed at Thursday() and
// the program printing on the scheduler's printers.
class ProgramOnScheduler : public ShownProgram {
protected:
    void SetUp() override
    {
        UseScheduler();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetFixedNow(Thursday());
    }
    void TearDown() override
    {
        program.reset();
        SetFixedNow(std::nullopt);
        SchedulerPrinters().Reread();
    }

    // Starts the program on the sample day with the print flags given in the
    // options file (one hexadecimal digit; none: no options file) and waits
    // until its window is shown.
    void Start(std::optional<char> printFlags = std::nullopt)
    {
        StartShown(printFlags, SchedulerPrinters());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
        ASSERT_GT(program->list().itemCount(), 10);
        // The jobs are timed against the scheduler, not against the report
        // files still being made behind the window.
        program->AwaitDayFiles();
    }

    // Runs a command and returns what a queue (the current printer's unless
    // named) received from the one job it made, which must have been named
    // "Furlview" and completed.
    std::string Received(const std::function<void()>& command, std::string queue = {})
    {
        if (queue.empty())
            queue = SchedulerPrinters().CurrentDeviceName();
        const auto filesBefore = ReceivedFiles(queue);
        const int before = LastJobId();
        command();
        const auto jobs = WaitForJobsAfter(before);
        EXPECT_EQ(jobs.size(), 1u) << "messages: " << (program->messages.texts.empty() ? std::string("none")
                                                                                     : program->messages.texts.back());
        if (jobs.size() != 1)
            return {};
        EXPECT_EQ(jobs[0].title, "Furlview");
        EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
        const auto files = ReceivedFiles(queue);
        EXPECT_EQ(files.size(), filesBefore.size() + 1);
        return files.size() == filesBefore.size() + 1 ? ReadBytes(files.back()) : std::string();
    }

    void ClickPrint() { QTest::mouseClick(program->form->findChild<QPushButton*>("PrintButton"), Qt::LeftButton); }
};

}  // namespace fv::e2e
