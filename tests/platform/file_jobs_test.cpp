#include "platform/core/errors.hpp"
#include "platform/core/file_jobs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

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

// A caller that waits for the helpers (a hand-over past the memory, or the
// end) runs its own turn every few milliseconds meanwhile, on its own thread.
TEST(FileJobs, TheCallerTakesItsTurnsWhileItWaits)
{
    const std::thread::id caller = std::this_thread::get_id();
    int turns = 0;
    bool onTheCallersThread = true;
    FileJobs jobs(1, 1, [&] {
        ++turns;
        onTheCallersThread = onTheCallersThread && std::this_thread::get_id() == caller;
    });
    auto slow = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
    jobs.Add(slow, 1);
    jobs.Add(slow, 1);  // waits for the first: one byte is all that may be held
    const int whileHandingOver = turns;
    jobs.Finish();
    EXPECT_GE(whileHandingOver, 1);
    EXPECT_GE(turns - whileHandingOver, 1);
    EXPECT_TRUE(onTheCallersThread);
}

// At the end the caller runs the jobs not yet begun itself, the last handed
// over first, taking its own turn between them; a failure among them is told
// as a helper's is, and the jobs not begun are dropped.
TEST(FileJobs, AtTheEndTheCallerRunsTheWaitingJobsItself)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> ran;
    bool onTheCallersThread = true;
    int turns = 0;
    FileJobs jobs(0, 1 << 20, [&] { ++turns; });  // no helper: only the caller can run them
    for (int i = 0; i < 5; ++i) {
        jobs.Add([&, i] {
            ran.push_back(i);
            onTheCallersThread = onTheCallersThread && std::this_thread::get_id() == caller;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            if (i == 2)
                throw FileError("delete", "report 2", EACCES);
        }, 1);
    }
    EXPECT_THROW(jobs.Finish(), FileError);
    EXPECT_EQ(ran, (std::vector<int>{4, 3, 2}));
    EXPECT_TRUE(onTheCallersThread);
    EXPECT_GE(turns, 1);  // 12 ms of jobs: a turn came between them
}

}  // namespace
}  // namespace fv
