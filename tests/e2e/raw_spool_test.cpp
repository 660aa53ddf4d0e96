// Raw printing through the private scheduler: what the loopback printer
// receives must be the file's bytes, unchanged, as one job named "Furlview".
#include "e2e/cups_test_support.hpp"
#include "e2e/program_on_scheduler.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/stop_request.hpp"
#include "platform/cups/cups_connection.hpp"
#include "platform/cups/printers.hpp"
#include "platform/cups/raw_spool.hpp"
#include "support/recording_progress.hpp"
#include "support/silent_scheduler.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <stdexcept>
#include <string>

namespace fv {
namespace {

using e2e::Job;

// Every byte value, the printer-language ones (NUL, form feed, 0x1A, escape)
// and line ends among them, in an order that does not repeat at the 16384-byte
// piece boundaries, so a lost, doubled or reordered piece shows.
std::string EveryByteValue(std::size_t size)
{
    std::string bytes;
    bytes.reserve(size);
    const std::string start = "\x1b" "E\r\n\n\r\x0c\x1a";
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(i < start.size() ? start[i] : static_cast<char>((i * 7 + i / 251) & 0xFF));
    return bytes;
}

class RawSpool : public e2e::SchedulerTest {
protected:
    void TearDown() override
    {
        cupsSetServer(nullptr);
        SchedulerTest::TearDown();
    }

    // Spools a file to the current printer and returns the jobs it made, once
    // they have finished.
    std::vector<Job> Spool(const std::string& path)
    {
        const int before = e2e::LastJobId();
        SpoolRawFile(path, e2e::SchedulerPrinters());
        return e2e::WaitForJobsAfter(before);
    }

    // Runs a call that must fail with a message naming the printer (or
    // saying there is none) a few times. The first may leave the printing
    // library's own per-thread connection to the scheduler open; the later
    // ones must not leave any descriptor behind.
    static void ExpectRefusedWithoutLeak(const std::function<void()>& call, const std::string& start)
    {
        auto refused = [&] {
            try {
                call();
                ADD_FAILURE() << "no error";
            } catch (const FileError& e) {
                ADD_FAILURE() << e.what();
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()).rfind(start, 0), 0u) << e.what();
            }
        };
        refused();
        const int descriptors = e2e::OpenDescriptorCount();
        for (int i = 0; i < 3; ++i)
            refused();
        EXPECT_EQ(e2e::OpenDescriptorCount(), descriptors);
    }

    TempFolder temp_;
};

struct SizeCase {
    const char* name;
    std::size_t size;
};

class RawSpoolSizes : public RawSpool, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(RawSpoolSizes, ArrivesUnchangedAsOneJobOnTheDefaultPrinter)
{
    const std::string bytes = EveryByteValue(GetParam().size);
    const std::string queue = e2e::DefaultQueue();
    const auto filesBefore = e2e::ReceivedFiles(queue);

    const auto jobs = Spool(temp_.Write("Furlview.PCL", bytes));

    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Furlview");
    EXPECT_EQ(jobs[0].queue, queue);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    const auto files = e2e::ReceivedFiles(queue);
    ASSERT_EQ(files.size(), filesBefore.size() + 1);
    const std::string received = ReadBytes(files.back());
    EXPECT_EQ(received.size(), bytes.size());
    EXPECT_TRUE(received == bytes) << "the printer received other bytes than the file holds";
}

INSTANTIATE_TEST_SUITE_P(, RawSpoolSizes,
                         ::testing::Values(SizeCase{"ThreePieces", 40000}, SizeCase{"OnePiece", 16384},
                                           SizeCase{"OneByteOverAPiece", 16385},
                                           SizeCase{"OneByte", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawSpool, GoesToTheChosenPrinter)
{
    const std::string other = e2e::OtherQueue();
    e2e::SchedulerPrinters().SetCurrent(e2e::SchedulerPrinters().IndexOf(other));
    const auto defaultBefore = e2e::ReceivedFiles(e2e::DefaultQueue());
    const auto otherBefore = e2e::ReceivedFiles(other);
    const std::string bytes = EveryByteValue(5000);

    const auto jobs = Spool(temp_.Write("Furlview.PCL", bytes));

    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, other);
    const auto files = e2e::ReceivedFiles(other);
    ASSERT_EQ(files.size(), otherBefore.size() + 1);
    EXPECT_TRUE(ReadBytes(files.back()) == bytes);
    EXPECT_EQ(e2e::ReceivedFiles(e2e::DefaultQueue()).size(), defaultBefore.size());
}

// The scheduler refuses a document with no data; the job made for it must
// still end (not wait for a document for ever) and the printer gets nothing.
TEST_F(RawSpool, EmptyFileGivesAJobWithNoData)
{
    const std::string queue = e2e::DefaultQueue();
    const auto filesBefore = e2e::ReceivedFiles(queue);

    const auto jobs = Spool(temp_.Write("Furlview.PCL", ""));

    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Furlview");
    EXPECT_GE(jobs[0].state, IPP_JSTATE_CANCELED) << "the job was left waiting";
    const auto files = e2e::ReceivedFiles(queue);
    ASSERT_LE(files.size(), filesBefore.size() + 1);
    if (files.size() > filesBefore.size()) {
        EXPECT_EQ(ReadBytes(files.back()), "");
    }
    // The printer is still usable afterwards.
    const auto next = Spool(temp_.Write("After.PCL", "next"));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(ReadBytes(e2e::ReceivedFiles(queue).back()), "next");
}

// A file that cannot be opened, and one that opens but cannot be read (a
// folder): the error goes on to the caller, and the job made for it is
// cancelled, so the printer gets nothing.
TEST_F(RawSpool, UnreadableFileThrowsAndPrintsNothing)
{
    const std::string queue = e2e::DefaultQueue();
    for (const std::string& path : {temp_.path() + "Missing.PCL", temp_.path()}) {
        SCOPED_TRACE(path);
        const auto filesBefore = e2e::ReceivedFiles(queue);
        const int before = e2e::LastJobId();
        const int descriptors = e2e::OpenDescriptorCount();

        try {
            SpoolRawFile(path, e2e::SchedulerPrinters());
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), path);
        }

        EXPECT_TRUE(e2e::JobsTakenBack(before, queue, filesBefore.size()));
        EXPECT_EQ(e2e::OpenDescriptorCount(), descriptors);
    }
}

// A printer that was in the list when it was read but has since been removed.
TEST_F(RawSpool, PrinterThatIsGoneIsReportedByName)
{
    const std::string gone = "FurlGone";
    ASSERT_TRUE(e2e::RunClient("lpadmin -p " + gone + " -E -v socket://127.0.0.1:9 -m raw"));
    // The list is read once: a queue added since does not appear until it is read again.
    EXPECT_EQ(e2e::SchedulerPrinters().IndexOf(gone), -1);
    e2e::SchedulerPrinters().Reread();
    const int index = e2e::SchedulerPrinters().IndexOf(gone);
    ASSERT_GE(index, 0);
    e2e::SchedulerPrinters().SetCurrent(index);
    ASSERT_TRUE(e2e::RunClient("lpadmin -x " + gone));

    const std::string path = temp_.Write("Furlview.PCL", "lost");
    const int before = e2e::LastJobId();
    ExpectRefusedWithoutLeak([&] { SpoolRawFile(path, e2e::SchedulerPrinters()); }, "Cannot print on FurlGone: ");
    EXPECT_EQ(e2e::LastJobId(), before);
}

// No scheduler where the program looks for one: an empty printer list, and a
// printer chosen earlier that can no longer be reached. Both are reported.
TEST_F(RawSpool, AbsentSchedulerIsReported)
{
    const std::string path = temp_.Write("Furlview.PCL", "nobody listens");
    const std::string nowhere = temp_.path() + "no-scheduler.sock";

    // Chosen while the scheduler was there, then the scheduler is gone.
    e2e::SchedulerPrinters().SetCurrent(e2e::SchedulerPrinters().IndexOf(e2e::OtherQueue()));
    cupsSetServer(nowhere.c_str());
    ExpectRefusedWithoutLeak([&] { SpoolRawFile(path, e2e::SchedulerPrinters()); },
                             "Cannot print on " + e2e::OtherQueue() + ": the print scheduler cannot be reached.");

    // Read while the scheduler named (CUPS_SERVER) is not there: no printers,
    // no current printer, and the scheduler that does not answer is named.
    e2e::SchedulerPrinters().Reread();
    EXPECT_EQ(e2e::SchedulerPrinters().Count(), 0);
    EXPECT_EQ(e2e::SchedulerPrinters().CurrentDeviceName(), "");
    const std::string silent = "The print scheduler (" + nowhere + ") does not answer.";
    ExpectRefusedWithoutLeak([&] { SpoolRawFile(path, e2e::SchedulerPrinters()); }, silent);

    // With no printer to take the job the call ends before the file is
    // opened: a missing file is not what the user is told.
    ExpectRefusedWithoutLeak([&] { SpoolRawFile(temp_.path() + "Missing.PCL", e2e::SchedulerPrinters()); }, silent);
}

TEST_F(RawSpool, ASchedulerThatDoesNotAnswerIsGivenUpOnInSeconds)
{
    const std::string path = temp_.Write("Furlview.PCL", std::string(100000, 'x'));
    e2e::SchedulerPrinters().SetCurrent(e2e::SchedulerPrinters().IndexOf(e2e::OtherQueue()));
    SilentScheduler silent(temp_.path() + "silent.sock");
    cupsSetServer((temp_.path() + "silent.sock").c_str());
    using Clock = std::chrono::steady_clock;
    const auto limit = kSchedulerAnswerLimit * 3;

    auto start = Clock::now();
    try {
        SpoolRawFile(path, e2e::SchedulerPrinters());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot print on " + e2e::OtherQueue() + ": the print scheduler does not answer.");
    }
    EXPECT_LT(Clock::now() - start, limit);

    // The printer list read from it: empty, in bounded time.
    start = Clock::now();
    CupsPrinterList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_LT(Clock::now() - start, limit);

    // A stop request ends the wait within a second (in a child process: the
    // request holds for the rest of a process).
    const pid_t child = ::fork();
    if (child == 0) {
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            NoteStopRequest();
        });
        auto begun = Clock::now();
        bool told = false;
        try {
            SpoolRawFile(path, e2e::SchedulerPrinters());
        } catch (const std::runtime_error& e) {
            told = std::string(e.what()).find("the program is closing.") != std::string::npos;
        }
        bool soon = Clock::now() - begun < std::chrono::milliseconds(1500);
        stopper.join();
        std::_Exit(told && soon ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Both kinds of document go out piece by piece, telling progress the bytes
// sent; a cancel after the first piece takes the job back on the scheduler
// before its document is complete, so the printer gets nothing.
TEST_F(RawSpool, SendingTellsItsPiecesAndACancelTakesTheJobBack)
{
    const std::string queue = e2e::DefaultQueue();
    const std::string bytes = EveryByteValue(40000);
    const std::string path = temp_.Write("Furlview.PCL", bytes);
    struct Case {
        const char* name;
        std::function<void(Progress&)> send;
    } cases[] = {
        {"raw", [&](Progress& p) { SpoolRawFile(path, e2e::SchedulerPrinters(), p); }},
        {"driver document",
         [&](Progress& p) { SpoolDriverDocument(path, e2e::SchedulerPrinters(), {{"sides", "one-sided"}}, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sent whole: three pieces told.
        int before = e2e::LastJobId();
        RecordingProgress whole;
        c.send(whole);
        ASSERT_EQ(e2e::WaitForJobsAfter(before).size(), 1u);
        const RecordingProgress::Stage* sending = whole.Find("Sending to " + queue);
        ASSERT_NE(sending, nullptr);
        EXPECT_EQ(sending->stage.total, bytes.size());
        EXPECT_EQ(sending->advances, (std::vector<std::uint64_t>{16384, 32768, 40000}));
        EXPECT_TRUE(ReadBytes(e2e::ReceivedFiles(queue).back()) == bytes);

        // Cancelled after the first piece.
        const auto filesBefore = e2e::ReceivedFiles(queue);
        before = e2e::LastJobId();
        const int descriptors = e2e::OpenDescriptorCount();
        RecordingProgress cancelled;
        cancelled.CancelAt("Sending to", 1);
        EXPECT_THROW(c.send(cancelled), WorkCancelled);
        EXPECT_TRUE(e2e::JobsTakenBack(before, queue, filesBefore.size()));
        EXPECT_EQ(e2e::OpenDescriptorCount(), descriptors);
    }
}

TEST_F(RawSpool, PrinterListOrderDefaultAndChoice)
{
    auto& list = e2e::SchedulerPrinters();
    ASSERT_GE(list.Count(), 2);
    EXPECT_TRUE(std::is_sorted(list.Names().begin(), list.Names().end()));
    EXPECT_EQ(list.Current(), -1);
    EXPECT_EQ(list.DefaultIndex(), list.IndexOf(e2e::DefaultQueue()));
    EXPECT_EQ(list.EffectiveIndex(), list.DefaultIndex());
    EXPECT_EQ(list.CurrentDeviceName(), e2e::DefaultQueue());

    const int other = list.IndexOf(e2e::OtherQueue());
    list.SetCurrent(other);
    EXPECT_EQ(list.Current(), other);
    EXPECT_EQ(list.CurrentDeviceName(), e2e::OtherQueue());
    EXPECT_THROW(list.SetCurrent(list.Count()), std::out_of_range);
    EXPECT_THROW(list.SetCurrent(-2), std::out_of_range);
    EXPECT_EQ(list.Current(), other);
    list.SetCurrent(-1);
    EXPECT_EQ(list.CurrentDeviceName(), e2e::DefaultQueue());
}

}  // namespace
}  // namespace fv
