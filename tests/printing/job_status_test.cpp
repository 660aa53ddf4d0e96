// Where a print job is, in the words the window and a run without a window
// tell: one look at the job on the scheduler, with its printer, for a driver
// job (whose sheets the scheduler counts) and a raw one (whose it does not).
#include "printing/job_status.hpp"

#include <gtest/gtest.h>

#include <string>

namespace fv {
namespace {

// One row of the table: a look at the job goes in, and the step, the long text and the short cell
// must come out. The silent scheduler and the forgotten job share the cell "unknown", so the step
// and the text are what tell them apart.
struct StatusCase {
    const char* what;
    JobLook look;
    // Decides whether the look's sheet count is used: the raw row reports 1 sheet and still
    // expects plain "printing" in both text and cell.
    bool driver;
    JobStep step;
    std::string text;
    std::string cell;
};

// The three flags are positional and of one type, so a swapped pair compiles and quietly tests
// another condition.
PrinterCondition Printer(bool stopped, bool outOfPaper, bool offline, std::string message)
{
    PrinterCondition printer;
    printer.stopped = stopped;
    printer.outOfPaper = outOfPaper;
    printer.offline = offline;
    printer.message = std::move(message);
    return printer;
}

// The defaults describe an answered look at a printer with nothing to report, so a row spells out
// only what it changes.
JobLook Look(JobStage stage, int sheets = 0, PrinterCondition printer = {}, LookAnswer answer = LookAnswer::Given)
{
    return {answer, stage, sheets, std::move(printer)};
}

TEST(JobStatus, TellsWhereTheJobIs)
{
    // A printer that is stopped, offline or out of paper turns a pending or processing job into
    // Stopped, while a message alone is just added to the text and the job stays Printing.
    const StatusCase cases[] = {
        {"waiting", Look(JobStage::Pending), true, JobStep::Waiting, "waiting for Laser", "waiting"},
        {"driver sheets counted", Look(JobStage::Processing, 12), true, JobStep::Printing,
         "printing on Laser (sheet 12 of 182)", "12/182"},
        {"raw stream: no sheet count", Look(JobStage::Processing, 1), false, JobStep::Printing, "printing on Laser",
         "printing"},
        {"more sheets than composed", Look(JobStage::Processing, 200), true, JobStep::Printing,
         "printing on Laser (sheet 200)", "printing"},
        {"retrying, with the scheduler's words", Look(JobStage::Processing, 0, Printer(false, false, false, "Unable to connect")),
         true, JobStep::Printing, "printing on Laser: Unable to connect", "printing"},
        {"out of paper while printing", Look(JobStage::Processing, 3, Printer(false, true, false, "Tray 2 empty")), true,
         JobStep::Stopped, "Laser: out of paper: Tray 2 empty", "stopped"},
        {"waiting on a stopped printer", Look(JobStage::Pending, 0, Printer(true, false, false, "Paused")), false,
         JobStep::Stopped, "Laser is stopped: Paused", "stopped"},
        {"waiting on an offline printer", Look(JobStage::Pending, 0, Printer(false, false, true, "")), false,
         JobStep::Stopped, "Laser: offline", "stopped"},
        {"printed", Look(JobStage::Completed, 182), true, JobStep::Printed, "2 copies of 91 sheets printed on Laser",
         "printed"},
        {"cancelled", Look(JobStage::Cancelled), true, JobStep::Cancelled, "Laser: the job was cancelled on the printer",
         "cancelled"},
        {"aborted", Look(JobStage::Aborted, 0, Printer(false, false, false, "Filter failed")), true, JobStep::Aborted,
         "Laser: the job was aborted: Filter failed", "aborted"},
        {"the scheduler silent", Look(JobStage::Processing, 0, {}, LookAnswer::Silent), true, JobStep::NoAnswer,
         "Laser: the print scheduler does not answer, so whether the job printed is not known yet", "unknown"},
        {"the job forgotten", Look(JobStage::Pending, 0, {}, LookAnswer::NotKnown), true, JobStep::NotKnown,
         "Laser: the print scheduler no longer knows the job, so whether it printed is not known", "unknown"},
    };
    for (const StatusCase& c : cases) {
        // 91 sheets in 2 copies make the 182 that the counts are measured against: sheet 12 gives
        // "12/182", while 200 is past the total, so the text drops "of 182" and the cell falls
        // back to "printing".
        const FollowedJob job{{"Laser", 12}, 91, 2, c.driver};
        const JobStatus status = StatusOf(job, c.look);
        EXPECT_EQ(status.step, c.step) << c.what;
        EXPECT_EQ(status.text, c.text) << c.what;
        EXPECT_EQ(status.cell, c.cell) << c.what;
    }
    // What ends the following, and what may be sent again.
    EXPECT_TRUE(StatusOf({{"Laser", 1}, 1, 1, false}, Look(JobStage::Completed)).Ended());
    // Ended and failed are separate answers: a completed job has ended without failing, an aborted
    // one has failed, and a silent scheduler ends nothing, because the job may still be printing.
    EXPECT_FALSE(StatusOf({{"Laser", 1}, 1, 1, false}, Look(JobStage::Completed)).Failed());
    EXPECT_TRUE(StatusOf({{"Laser", 1}, 1, 1, false}, Look(JobStage::Aborted)).Failed());
    EXPECT_FALSE(StatusOf({{"Laser", 1}, 1, 1, false}, Look(JobStage::Processing, 0, {}, LookAnswer::Silent)).Ended());
    // The line break inside the message becomes a space, and the closing full stop and line break
    // are dropped, so the status fits on one line.
    EXPECT_EQ(NotSentStatus("Cannot print on Laser:\nthe printer is not available.\n").text,
              "not sent: Cannot print on Laser: the printer is not available");
}

}  // namespace
}  // namespace fv
