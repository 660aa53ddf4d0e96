#pragma once
// File work handed to a few helper threads, for a step that writes many files
// (the split's report files): the file system makes several files side by
// side in little more time than one, so the step waits on the disk far less.
// The caller goes on with its own work meanwhile and at the end runs the
// jobs not yet begun beside the helpers, then waits for theirs. The
// first failure of a job comes back to the caller (at its next hand-over or
// at the end), and the jobs not yet begun then are dropped. The helpers touch
// nothing but the files of their jobs.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fv {

class FileJobs {
public:
    // Up to `threads` helpers; while the jobs handed over and not yet done
    // hold more than `heldBytes`, a hand-over waits. While the caller waits
    // for the helpers, `whileWaiting` (when given) runs every few
    // milliseconds on the caller's thread, so that a window's event loop can
    // turn meanwhile.
    FileJobs(std::size_t threads, std::size_t heldBytes, std::function<void()> whileWaiting = {});
    // Waits for the jobs under way; the ones not begun are dropped, and a
    // failure not yet told is lost (an error is already on its way out).
    ~FileJobs();
    FileJobs(const FileJobs&) = delete;
    FileJobs& operator=(const FileJobs&) = delete;

    // Hands a job over, which holds `bytes` of memory until it has run.
    // Throws the first failure of an earlier job.
    void Add(std::function<void()> job, std::size_t bytes);
    // Runs the jobs not yet begun here, beside the helpers, and waits until
    // every job has run; throws the first failure.
    void Finish();

private:
    struct Job {
        std::function<void()> run;
        std::size_t bytes;
    };
    void Help();
    // Runs a job taken from the waiting ones, the lock let go meanwhile.
    void RunJob(std::unique_lock<std::mutex>& lock, Job& job);
    // The caller's own turn: whileWaiting_, the lock let go meanwhile.
    void TakeTurn(std::unique_lock<std::mutex>& lock);
    // Waits until `done` holds, running whileWaiting_ between looks.
    template <class Done>
    void WaitUntil(std::unique_lock<std::mutex>& lock, Done done);
    void DropWaiting();
    void ThrowFailure();

    std::size_t threads_;
    std::size_t heldBytes_;
    std::function<void()> whileWaiting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    std::size_t held_ = 0;     // bytes of the jobs handed over and not done
    std::size_t running_ = 0;  // jobs begun and not done
    bool closing_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> helpers_;
};

}  // namespace fv
