#include "platform/core/file_jobs.hpp"

#include <chrono>
#include <utility>

namespace fv {

// How often a waiting caller takes its own turn.
constexpr auto kTurnEvery = std::chrono::milliseconds(10);

FileJobs::FileJobs(std::size_t threads, std::size_t heldBytes, std::function<void()> whileWaiting)
    : threads_(threads), heldBytes_(heldBytes), whileWaiting_(std::move(whileWaiting))
{
}

template <class Done>
void FileJobs::WaitUntil(std::unique_lock<std::mutex>& lock, Done done)
{
    if (!whileWaiting_) {
        changed_.wait(lock, done);
        return;
    }
    while (!changed_.wait_for(lock, kTurnEvery, done))
        TakeTurn(lock);
}

void FileJobs::TakeTurn(std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    whileWaiting_();
    lock.lock();
}

FileJobs::~FileJobs()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        DropWaiting();
    }
    changed_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void FileJobs::DropWaiting()
{
    for (const Job& job : waiting_)
        held_ -= job.bytes;
    waiting_.clear();
}

void FileJobs::ThrowFailure()
{
    std::exception_ptr failure = std::exchange(failure_, nullptr);
    std::rethrow_exception(failure);
}

void FileJobs::Add(std::function<void()> job, std::size_t bytes)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Memory stays bounded: a job waits its turn while the others hold much.
    WaitUntil(lock, [&] { return failure_ || held_ == 0 || held_ + bytes <= heldBytes_; });
    if (failure_)
        ThrowFailure();
    waiting_.push_back({std::move(job), bytes});
    held_ += bytes;
    if (helpers_.size() < threads_ && helpers_.size() < waiting_.size() + running_)
        helpers_.emplace_back([this] { Help(); });
    lock.unlock();
    changed_.notify_all();
}

void FileJobs::Finish()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The caller runs the jobs not yet begun itself meanwhile, the last
    // handed over first, so that the helpers keep theirs in the order they
    // were given; its own turn comes between them every few milliseconds.
    auto turn = std::chrono::steady_clock::now() + kTurnEvery;
    while (!failure_ && !waiting_.empty()) {
        Job job = std::move(waiting_.back());
        waiting_.pop_back();
        RunJob(lock, job);
        if (whileWaiting_ && std::chrono::steady_clock::now() >= turn) {
            TakeTurn(lock);
            turn = std::chrono::steady_clock::now() + kTurnEvery;
        }
    }
    WaitUntil(lock, [&] { return failure_ || (waiting_.empty() && running_ == 0); });
    if (failure_) {
        DropWaiting();
        ThrowFailure();
    }
}

void FileJobs::Help()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
        if (waiting_.empty())
            return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        RunJob(lock, job);
    }
}

void FileJobs::RunJob(std::unique_lock<std::mutex>& lock, Job& job)
{
    ++running_;
    lock.unlock();
    std::exception_ptr failure;
    try {
        job.run();
    } catch (...) {
        failure = std::current_exception();
    }
    job.run = nullptr;  // its memory goes before it counts as done
    lock.lock();
    --running_;
    held_ -= job.bytes;
    if (failure && !failure_) {
        failure_ = failure;
        DropWaiting();  // the jobs after a failure are not begun
    }
    changed_.notify_all();
}

}  // namespace fv
