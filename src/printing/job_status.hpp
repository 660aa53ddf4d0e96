#pragma once
// Where a print job of the program is on its way to paper, in the words the
// user is told: "sending 91 sheets to Laser", "printing on Laser (sheet 12 of
// 91)", "91 sheets printed on Laser", "Laser: out of paper", "Laser: the job
// was cancelled on the printer". The texts have no full stop at their end:
// the window's note and a run without a window each end them their way.
#include "platform/core/print_job_state.hpp"

#include <cstddef>
#include <string>

namespace fv {

// A job that went out, as the program knows it.
struct FollowedJob {
    SpooledJob job;
    std::size_t sheets = 0;  // the sheets composed, for one copy
    int copies = 1;
    // Whether the scheduler's count of printed sheets is the printer's: it
    // is for a driver job; a raw stream counts as one page whatever it holds.
    bool countsSheets = false;

    bool operator==(const FollowedJob&) const = default;
};

enum class JobStep {
    NotSent,    // the job did not go out (the scheduler refused it, a file error, ...)
    Sending,    // the document is going to the scheduler
    Sent,       // the scheduler has it
    Waiting,    // it waits for its printer
    Held,       // held on the scheduler until someone lets it go
    Printing,   // its printer is printing it
    Stopped,    // its printer cannot go on (stopped, out of paper, ...): it waits
    Printed,    // the scheduler says it completed
    Cancelled,  // cancelled on the scheduler or the printer
    Aborted,    // given up by the scheduler or the printer
    NotKnown,   // the scheduler no longer knows the job
    NoAnswer,   // the scheduler does not answer (for now)
};

struct JobStatus {
    JobStep step = JobStep::Sending;
    std::string text;
    // The few letters of the PRINT status cell: "----" while the document
    // is being sent and "-OK-" once it is handed over (as the cell always
    // said), then "waiting", "printing" (or "12/91" where the scheduler
    // counts the sheets), "printed", "stopped", "cancelled", ...
    std::string cell;

    // Nothing more will happen to the job.
    bool Ended() const;
    // It ended without printing: the user may want it sent again.
    bool Failed() const
    {
        return step == JobStep::NotSent || step == JobStep::Cancelled || step == JobStep::Aborted;
    }

    bool operator==(const JobStatus&) const = default;
};

// "91 sheets", "1 sheet", "2 copies of 91 sheets".
std::string SheetsText(std::size_t sheets, int copies);

// The job going to the scheduler, and handed over: "sending 91 sheets to
// Laser", "91 sheets sent to Laser".
JobStatus SendingStatus(const FollowedJob& job);
JobStatus SentStatus(const FollowedJob& job);
// The job did not go out, for `reason` (the message the user saw): "not
// sent: Cannot print on Laser: the printer is not available".
JobStatus NotSentStatus(const std::string& reason);
// The job as a look at it on the scheduler tells it.
JobStatus StatusOf(const FollowedJob& job, const JobLook& look);

// What holds a printer's jobs, in words ("Laser is stopped: Out of paper in
// tray 2", "Laser: out of paper", "Laser is offline"); empty when nothing
// holds them. A printer that only refuses new jobs holds none it has.
std::string PrinterHoldText(const std::string& device, const PrinterCondition& printer);

}  // namespace fv
