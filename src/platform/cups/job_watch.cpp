#include "platform/cups/job_watch.hpp"

#include "platform/core/stop_request.hpp"
#include "platform/cups/job_look.hpp"

#include <utility>

namespace fv {

namespace {

// A job that waits for its printer says nothing of the printer's state: the
// printer itself is looked at.
bool Waits(JobStage stage)
{
    return stage == JobStage::Pending || stage == JobStage::Held || stage == JobStage::Stopped;
}

}  // namespace

JobWatch::JobWatch(SpooledJob job) : job_(std::move(job)), address_(SchedulerAddress::OfThisThread()) {}

JobWatch::~JobWatch()
{
    Stop();
    if (thread_.joinable())
        thread_.join();
}

void JobWatch::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

bool JobWatch::Stopping() const
{
    return stop_.load() || StopRequested();
}

void JobWatch::FollowOnItsOwnThread(Told told)
{
    thread_ = std::thread([this, told = std::move(told)] { Follow(told); });
}

void JobWatch::Follow(const Told& told, std::chrono::steady_clock::time_point deadline)
{
    using Clock = std::chrono::steady_clock;
    JobLook last;
    bool first = true;
    bool printerNext = false;
    while (!Stopping()) {
        const Clock::time_point began = Clock::now();
        JobLook look = last;
        if (printerNext) {
            const PrinterLook printer = LookAtPrinter(job_.device, address_, &stop_);
            if (printer.answer == LookAnswer::Given)
                look.printer = printer.printer;
            else if (printer.answer != LookAnswer::NotKnown)
                look.answer = printer.answer;
            printerNext = false;
        } else {
            look = LookAtJob(job_, address_, &stop_);
            if (look.answer == LookAnswer::Given && Waits(look.stage)) {
                // What the job tells of its printer dates from when it was
                // last printed on; the printer's own look says more.
                look.printer = !first && Waits(last.stage) ? last.printer : PrinterCondition{};
                printerNext = true;
            }
        }
        // A look cut short by a stop tells nothing.
        if (Stopping())
            return;
        if ((first || look != last) && !told(look))
            return;
        last = look;
        first = false;
        std::unique_lock<std::mutex> lock(mutex_);
        const Clock::time_point next = std::min(began + kJobLookEvery, deadline);
        wake_.wait_until(lock, next, [this] { return stop_.load(); });
        if (Clock::now() >= deadline)
            return;
    }
}

}  // namespace fv
