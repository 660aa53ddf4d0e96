// Raw printing through the Windows spooler, run under Wine beside the private
// print scheduler of scripts/test-cups (Wine's spooler hands its printers'
// jobs to the host's scheduler): the printers it lists are the scheduler's
// queues, and what the loopback printer receives must be the file's bytes,
// unchanged, as one job.
#include "platform/cups/job_look.hpp"
#include "platform/cups/printers.hpp"
#include "platform/cups/raw_spool.hpp"
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace fv {
namespace {

namespace fs = std::filesystem;

// The listener's folder for one queue (FV_TEST_SPOOL_DIR/QUEUE, a host path
// that Wine shows on its drive Z:).
std::string SpoolFolder(const std::string& queue)
{
    const char* folder = std::getenv("FV_TEST_SPOOL_DIR");
    return folder ? "Z:" + std::string(folder) + "/" + queue + "/" : std::string();
}

// The jobs the listener has kept for a queue.
std::set<std::string> JobsIn(const std::string& folder)
{
    std::set<std::string> jobs;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(HostPath(folder), ec))
        jobs.insert(e.path().filename().string());
    return jobs;
}

// Every byte value, the printer-language ones (NUL, form feed, 0x1A, escape)
// and line ends among them, in an order that does not repeat at the
// 16384-byte pieces the file is sent in.
std::string EveryByteValue(std::size_t size)
{
    std::string bytes;
    const std::string start = "\x1b" "E\r\n\n\r\x0c\x1a";
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(i < start.size() ? start[i] : static_cast<char>((i * 7 + i / 251) & 0xFF));
    return bytes;
}

class WindowsSpooler : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* unavailable = std::getenv("FV_TEST_CUPS_UNAVAILABLE");
        if (unavailable && std::string(unavailable) == "1")
            GTEST_SKIP() << "no private print scheduler could be started (see scripts/test-cups' message)";
        if (SpoolFolder("").empty())
            GTEST_SKIP() << "not run through scripts/test-cups: no private print scheduler";
    }
    SystemPrinterList printers;
};

TEST_F(WindowsSpooler, ListsTheSchedulersQueues)
{
    const std::vector<std::string>& names = printers.Names();
    for (const char* queue : {"FurlA", "FurlB"})
        EXPECT_NE(std::find(names.begin(), names.end(), queue), names.end()) << queue;
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(WindowsSpooler, ARawJobReachesThePrinterByteForByte)
{
    printers.SetCurrent(printers.IndexOf("FurlB"));
    const std::string folder = SpoolFolder("FurlB");
    const std::set<std::string> before = JobsIn(folder);
    TempFolder files;
    const std::string bytes = EveryByteValue(40000);
    SpoolRawFile(files.Write("job.pcl", bytes), printers);

    // The listener keeps the job once the scheduler has sent all of it.
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::set<std::string> jobs = JobsIn(folder);
        for (const std::string& old : before)
            jobs.erase(old);
        if (!jobs.empty()) {
            ASSERT_EQ(jobs.size(), 1u);
            received = ReadBytes(folder + *jobs.begin());
            if (received.size() >= bytes.size())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(received == bytes) << received.size() << " bytes received of " << bytes.size();
}

TEST_F(WindowsSpooler, AJobIsFollowedToItsEndAndThePrintersAreLookedAt)
{
    const PrinterLook there = LookAtPrinter("FurlB");
    EXPECT_EQ(there.answer, LookAnswer::Given);
    EXPECT_TRUE(there.printer.accepting);
    EXPECT_FALSE(there.printer.stopped);
    EXPECT_EQ(LookAtPrinter("NoSuchQueue").answer, LookAnswer::NotKnown);

    printers.SetCurrent(printers.IndexOf("FurlB"));
    TempFolder files;
    const SpooledJob job = SpoolRawFile(files.Write("job.pcl", EveryByteValue(20000)), printers);
    EXPECT_EQ(job.device, "FurlB");
    ASSERT_NE(job.id, 0);
    // The spooler either keeps the printed job or forgets it once printed;
    // on the way it is never cancelled, stopped or given up.
    JobLook look;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        look = LookAtJob(job);
        if (look.answer != LookAnswer::Given || HasEnded(look.stage))
            break;
        EXPECT_NE(look.stage, JobStage::Stopped);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(look.answer == LookAnswer::NotKnown ||
                (look.answer == LookAnswer::Given && look.stage == JobStage::Completed))
        << static_cast<int>(look.answer) << " " << static_cast<int>(look.stage);
}

TEST_F(WindowsSpooler, APrinterThatIsNotThereIsNamedInTheRefusal)
{
    FixedPrinterList gone({"NoSuchQueue"}, "NoSuchQueue");
    TempFolder files;
    try {
        SpoolRawFile(files.Write("job.pcl", "\x1b" "E"), gone);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot print on NoSuchQueue: ", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace fv
