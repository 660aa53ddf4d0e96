#pragma once
// Helpers for tests that print through the private scheduler that
// scripts/test-cups starts: whether it is there, the jobs it knows, and the
// bytes its loopback printers received.
#include <cups/cups.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fv {
class PrinterList;
}

namespace fv::e2e {

// Why the printing tests cannot run (no scheduler), or nothing when they can.
std::optional<std::string> SchedulerMissing();

// Skips the test, with the reason, when there is no private scheduler.
#define FV_REQUIRE_SCHEDULER()                                  \
    do {                                                        \
        if (auto why = ::fv::e2e::SchedulerMissing())           \
            GTEST_SKIP() << *why;                               \
    } while (0)

// The private scheduler's destinations as the program sees them: the one
// printer list of this test program, handed to every print path under test.
PrinterList& SchedulerPrinters();

std::string DefaultQueue();  // FV_TEST_DEFAULT_QUEUE
std::string OtherQueue();    // a test queue that is not the default

// The files a queue's printer has received so far, in arrival order.
std::vector<std::string> ReceivedFiles(const std::string& queue);

struct Job {
    int id = 0;
    std::string queue;
    std::string title;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// Every job the scheduler knows, finished or not, oldest first.
std::vector<Job> AllJobs();
// The job's attributes as the scheduler holds them, each by its name with its
// values written out as its clients show them ("copies" -> "2").
std::map<std::string, std::string> JobAttributes(int id);
// The highest job id so far (0 for none).
int LastJobId();

// Whether the PRINT status cell says a job was handed over: "-OK-", or a
// later step of a job on its way to paper ("printing", "12/91", "printed"),
// which the window follows while a test waits for the job to arrive.
bool HandedOverCell(const std::string& cell);
// Waits until every job after afterId has finished (completed, cancelled or
// aborted) and returns those jobs; gives up after the time limit and returns
// what there is.
std::vector<Job> WaitForJobsAfter(int afterId,
                                  std::chrono::seconds limit = std::chrono::seconds(30));

// Whether the jobs begun after afterId were taken back: `jobs` of them (any
// number, none included, for npos), every one cancelled on the scheduler, and
// the queue's printer given no file past the `filesBefore` it had.
::testing::AssertionResult JobsTakenBack(int afterId, const std::string& queue, std::size_t filesBefore,
                                         std::size_t jobs = 1);

// The number of file descriptors this process has open.
int OpenDescriptorCount();

// Runs lpadmin (or another client command) against the private scheduler;
// true when it exits with 0.
bool RunClient(const std::string& commandLine);

// Runs a command of the wrapper's scheduler control helper ("pid", "requestdir",
// "stop", "start") and returns what it printed, without the line end; nothing
// when there is no helper or the command fails.
std::optional<std::string> SchedulerControl(const std::string& command);

}  // namespace fv::e2e
