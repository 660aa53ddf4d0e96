#include "platform/core/errors.hpp"
#include "platform/core/file_jobs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace fv {
namespace {

TEST(FileJobs, EveryJobRunsAndTheMemoryHeldStaysBounded)
{
    std::atomic<int> done{0}, pending{0};
    int mostPending = 0;
    FileJobs jobs(3, 4);
    for (int i = 0; i < 200; ++i) {
        ++pending;
        jobs.Add([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            --pending;
            ++done;
        }, 1);
        mostPending = std::max(mostPending, pending.load());
    }
    jobs.Finish();
    EXPECT_EQ(done, 200);
    EXPECT_LE(mostPending, 4);  // a job of one byte each, four held at most
}

// The first failure comes back to the caller, at its next hand-over or at
// the end, and the jobs not begun by then are dropped.
TEST(FileJobs, TheFirstFailureComesBackAndTheJobsNotBegunAreDropped)
{
    std::atomic<int> ran{0};
    FileJobs jobs(2, 1 << 20);
    bool thrown = false;
    try {
        for (int i = 0; i < 500; ++i) {
            jobs.Add([&, i] {
                ++ran;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                if (i == 3)
                    throw FileError("create", "report " + std::to_string(i), ENOSPC);
            }, 1);
        }
        jobs.Finish();
    } catch (const FileError& e) {
        thrown = true;
        EXPECT_EQ(e.path(), "report 3");
    }
    EXPECT_TRUE(thrown);
    EXPECT_LT(ran, 500);
}

}  // namespace
}  // namespace fv
