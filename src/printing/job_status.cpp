/*
 * Turns what is known of a print job into a step, a sentence for the user and a short cell text.
 * Before and at hand-over the status comes from the job alone, or from the reason it did not go
 * out; afterwards StatusOf derives it from one look at the scheduler. That look is read in order:
 * whether there was an answer, then the job's stage, then for some stages the printer's condition.
 * Nothing is kept between calls, so equal input gives an equal status.
 */
#include "printing/job_status.hpp"

namespace fv {

namespace {

// ": message" where the scheduler gave one.
std::string WithMessage(std::string text, const std::string& message)
{
    if (!message.empty())
        text += ": " + message;
    return text;
}

JobStatus Status(JobStep step, std::string text, std::string cell)
{
    return {step, std::move(text), std::move(cell)};
}

// The printer cannot go on with a job it has: stopped, or reporting a
// trouble.
bool Unfit(const PrinterCondition& printer)
{
    // Must test the same conditions as PrinterHoldText: whenever this is true, that text is not
    // empty, and StatusOf shows it unchecked.
    return printer.stopped || printer.outOfPaper || printer.offline || !printer.trouble.empty();
}

}  // namespace

bool JobStatus::Ended() const
{
    // Stopped, Held and NoAnswer are not ends, since the job may still move on from them.
    return Failed() || step == JobStep::Printed || step == JobStep::NotKnown;
}

std::string SheetsText(std::size_t sheets, int copies)
{
    std::string text = std::to_string(sheets) + (sheets == 1 ? " sheet" : " sheets");
    return copies > 1 ? std::to_string(copies) + " copies of " + text : text;
}

std::string PrinterHoldText(const std::string& device, const PrinterCondition& printer)
{
    // Only one cause is named, the first that applies: a stopped printer that is also out of paper
    // reads as stopped.
    if (printer.stopped)
        return WithMessage(device + " is stopped", printer.message);
    std::string trouble;
    if (printer.outOfPaper)
        trouble = "out of paper";
    else if (printer.offline)
        trouble = "offline";
    else
        trouble = printer.trouble;
    return trouble.empty() ? std::string() : WithMessage(device + ": " + trouble, printer.message);
}

JobStatus SendingStatus(const FollowedJob& job)
{
    return Status(JobStep::Sending, "sending " + SheetsText(job.sheets, job.copies) + " to " + job.job.device, "----");
}

JobStatus SentStatus(const FollowedJob& job)
{
    return Status(JobStep::Sent, SheetsText(job.sheets, job.copies) + " sent to " + job.job.device, "-OK-");
}

JobStatus NotSentStatus(const std::string& reason)
{
    // The message as one line, without its full stop.
    std::string why = reason;
    // Strips from the back in any mix, so "No paper.\n" loses the line break, then the full stop.
    while (!why.empty() && (why.back() == '.' || why.back() == '\n' || why.back() == ' '))
        why.pop_back();
    for (char& c : why)
        if (c == '\n')
            c = ' ';
    return Status(JobStep::NotSent, "not sent: " + why, "");
}

JobStatus StatusOf(const FollowedJob& job, const JobLook& look)
{
    const std::string& device = job.job.device;
    switch (look.answer) {
    case LookAnswer::Given:
        break;
    case LookAnswer::NotKnown:
        return Status(JobStep::NotKnown,
                      device + ": the print scheduler no longer knows the job, so whether it printed is not known",
                      "unknown");
    // Shares its cell text with NotKnown, but this step does not count as ended.
    case LookAnswer::Unreachable:
    case LookAnswer::Silent:
        return Status(JobStep::NoAnswer,
                      device + ": the print scheduler does not answer, so whether the job printed is not known yet",
                      "unknown");
    }

    const std::string hold = PrinterHoldText(device, look.printer);
    switch (look.stage) {
    case JobStage::Pending:
        if (Unfit(look.printer))
            return Status(JobStep::Stopped, hold, "stopped");
        return Status(JobStep::Waiting, "waiting for " + device, "waiting");
    case JobStage::Held:
        return Status(JobStep::Held, "held on " + device, "held");
    case JobStage::Processing: {
        if (Unfit(look.printer))
            return Status(JobStep::Stopped, hold, "stopped");
        // Counts over all copies: 91 sheets in 2 copies make 182. A copy count below 1 is taken as
        // 1.
        const std::size_t total = job.sheets * static_cast<std::size_t>(job.copies > 1 ? job.copies : 1);
        // A negative count becomes 0 here, as the cast would turn it into a huge number.
        const std::size_t done = look.sheetsDone > 0 ? static_cast<std::size_t>(look.sheetsDone) : 0;
        std::string text = "printing on " + device;
        std::string cell = "printing";
        if (job.countsSheets && done > 0) {
            // A count past the total is shown without it: 183 of 182 gives "(sheet 183)", and the
            // cell stays "printing".
            text += done <= total ? " (sheet " + std::to_string(done) + " of " + std::to_string(total) + ")"
                                  : " (sheet " + std::to_string(done) + ")";
            if (done <= total)
                cell = std::to_string(done) + "/" + std::to_string(total);
        }
        return Status(JobStep::Printing, WithMessage(text, look.printer.message), cell);
    }
    case JobStage::Stopped:
        // The job can be stopped while its printer reports nothing, which leaves hold empty.
        return Status(JobStep::Stopped,
                      hold.empty() ? WithMessage(device + ": the job is stopped", look.printer.message) : hold,
                      "stopped");
    case JobStage::Cancelled:
        return Status(JobStep::Cancelled, device + ": the job was cancelled on the printer", "cancelled");
    case JobStage::Aborted:
        return Status(JobStep::Aborted, WithMessage(device + ": the job was aborted", look.printer.message),
                      "aborted");
    case JobStage::Completed:
        return Status(JobStep::Printed, SheetsText(job.sheets, job.copies) + " printed on " + device, "printed");
    }
    // Reached only by a stage value outside the cases above; it reads as waiting, so the job is
    // not taken as ended.
    return Status(JobStep::Waiting, "waiting for " + device, "waiting");
}

}  // namespace fv
