#pragma once
// A job followed on the print scheduler until it ends: one look a second at
// most, at the job and, while the job waits, every other second at its
// printer instead (a stopped printer holds a waiting job without a word on
// the job), each look an ordinary scheduler call with its short time limits.
// Every look that tells something new is handed on. The watch follows on the
// calling thread (a run without a window) or on a thread of its own, so that
// a scheduler that is slow to answer never holds the window.
#include "platform/core/print_job_state.hpp"
#include "platform/cups/scheduler_address.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace fv {

// The least time from one look to the next.
inline constexpr std::chrono::milliseconds kJobLookEvery{1000};

class JobWatch {
public:
    // What a look tells; false when no further look is wanted.
    using Told = std::function<bool(const JobLook&)>;

    // Watches `job` on the scheduler the calling thread prints on.
    explicit JobWatch(SpooledJob job);
    // Stops the watch and waits for its thread, if it has one: at most as
    // long as the scheduler call under way takes to give up on the stop.
    ~JobWatch();
    JobWatch(const JobWatch&) = delete;
    JobWatch& operator=(const JobWatch&) = delete;

    const SpooledJob& job() const { return job_; }

    // Follows the job on the calling thread, telling `told` the first look
    // and each one that differs from the one before, until `told` says
    // enough, `deadline` has passed, Stop() is called or the program is
    // asked to stop.
    void Follow(const Told& told,
                std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
    // The same on a thread of its own, which calls `told`.
    void FollowOnItsOwnThread(Told told);
    // Ends the following soon, from any thread: at once between looks,
    // within a quarter second during one (which then tells nothing).
    void Stop();

private:
    bool Stopping() const;

    SpooledJob job_;
    SchedulerAddress address_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace fv
