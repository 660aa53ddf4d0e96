#pragma once
// A job handed to the print scheduler, and what the scheduler tells of it and
// of its printer. Plain values, so that the scheduler's side (the printing
// library), the program's texts about a job, the window and the runs without
// a window share one record of them.
#include <string>
#include <string_view>

namespace fv {

// A job the scheduler took: the printer it went to and its number there.
struct SpooledJob {
    std::string device;  // the printer as the user knows it: "queue" or "queue/instance"
    int id = 0;          // the scheduler's job number; 0: no job

    bool operator==(const SpooledJob&) const = default;
};

// Whether the scheduler answered a look at a printer or a job.
enum class LookAnswer {
    Given,        // it answered
    Unreachable,  // it cannot be reached (no scheduler there)
    Silent,       // it did not answer within the time limit
    NotKnown,     // it answered, but knows no such printer or job
};

// A printer as the scheduler reports it.
struct PrinterCondition {
    bool stopped = false;     // its jobs wait until it is started again
    bool accepting = true;    // it takes new jobs
    bool outOfPaper = false;  // it reports that its paper ran out
    bool offline = false;     // it reports itself offline
    // What else it reports wrong, in words ("a paper jam", "out of toner");
    // empty for nothing.
    std::string trouble;
    // The scheduler's own message about it ("The printer is in use."), as it
    // gives it, without a full stop at its end; may be empty.
    std::string message;

    // Adds a trouble in words to `trouble`, once.
    void AddTrouble(std::string_view words)
    {
        if (trouble.find(words) != std::string::npos)
            return;
        if (!trouble.empty())
            trouble += ", ";
        trouble += words;
    }

    bool operator==(const PrinterCondition&) const = default;
};

struct PrinterLook {
    LookAnswer answer = LookAnswer::Given;
    PrinterCondition printer;
};

// Where a job is on the scheduler.
enum class JobStage {
    Pending,     // waiting for its printer
    Held,        // held until someone lets it go
    Processing,  // its printer is working on it
    Stopped,     // stopped on its printer
    Cancelled,
    Aborted,     // given up by the scheduler or the printer
    Completed,
};

// One look at a job.
struct JobLook {
    LookAnswer answer = LookAnswer::Given;
    JobStage stage = JobStage::Pending;
    // The sheets the scheduler counts as printed so far (0 while it counts
    // none).
    int sheetsDone = 0;
    // Its printer: while the job is being printed, as the scheduler tells
    // it with the job; while it waits, as the last look at the printer saw it.
    PrinterCondition printer;

    bool operator==(const JobLook&) const = default;
};

// Whether a job is over on the scheduler: printed, cancelled or given up.
inline bool HasEnded(JobStage stage)
{
    return stage == JobStage::Completed || stage == JobStage::Cancelled || stage == JobStage::Aborted;
}

}  // namespace fv
