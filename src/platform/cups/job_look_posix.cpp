/*
 * Looks at a printer or a job with one request over a connection made for that look. LookRequest()
 * builds the request, Ask() sends it and sorts the outcome into a LookAnswer, and the look then
 * copies what it needs from the response before deleting it. An attribute the scheduler leaves out
 * keeps the default of its field.
 */
#include "platform/cups/job_look.hpp"

#include "platform/cups/cups_connection.hpp"

#include <cups/cups.h>

#include <string_view>

namespace fv {

namespace {

// The troubles a printer reports (its state reasons, an IPP keyword each,
// without the "-error", "-warning" or "-report" that says how bad it is)
// that the program names in words; the others the scheduler's message says.
struct TroubleWords {
    std::string_view reason;
    std::string_view words;
};
// Reasons stand here without their severity, because ReadReasons() cuts it off before comparing.
constexpr TroubleWords kTroubles[] = {
    {"media-jam", "a paper jam"},
    {"toner-empty", "out of toner"},
    {"marker-supply-empty", "out of toner"},
    {"door-open", "a cover is open"},
    {"cover-open", "a cover is open"},
    {"interlock-open", "a cover is open"},
    {"input-tray-missing", "a paper tray is missing"},
    {"output-area-full", "the output tray is full"},
};

// Cuts one suffix at most: "media-jam-error" gives "media-jam", while "toner-empty" comes back
// whole. The size test keeps a reason that is nothing but a suffix from becoming empty.
std::string_view WithoutSeverity(std::string_view reason)
{
    for (std::string_view severity : {"-error", "-warning", "-report"})
        if (reason.size() > severity.size() && reason.ends_with(severity))
            return reason.substr(0, reason.size() - severity.size());
    return reason;
}

// The printer's reasons (printer-state-reasons, or job-printer-state-reasons
// of a job) into the condition.
void ReadReasons(ipp_attribute_t* reasons, PrinterCondition& printer)
{
    // A missing attribute is null and ends the loop at once, leaving the condition as it was.
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i) {
        const char* value = ippGetString(reasons, i, nullptr);
        const std::string_view reason = WithoutSeverity(value ? value : "");
        if (reason == "media-empty" || reason == "media-needed")
            printer.outOfPaper = true;
        else if (reason == "offline")
            printer.offline = true;
        // Paper and offline reasons pass through here too, but no entry of the table matches them,
        // so they set only their flags.
        for (const TroubleWords& trouble : kTroubles)
            if (reason == trouble.reason)
                printer.AddTrouble(trouble.words);
    }
}

// A message of the scheduler as the program shows it: without the blanks
// and the full stop at its end.
std::string MessageText(ipp_attribute_t* message)
{
    const char* text = message ? ippGetString(message, 0, nullptr) : nullptr;
    std::string shown = text ? text : "";
    // Strips these characters in whatever order they come: "Out of paper. \n" becomes "Out of
    // paper", and "..." becomes empty.
    while (!shown.empty() && (shown.back() == ' ' || shown.back() == '.' || shown.back() == '\n'))
        shown.pop_back();
    return shown;
}

std::string PrinterUri(const std::string& device)
{
    // "office/duplex" gives "office"; without a slash, find returns npos and the whole name is
    // kept.
    const std::string queue = device.substr(0, device.find('/'));
    char uri[HTTP_MAX_URI];
    // The queue's name is percent-encoded, so a blank in it becomes %20. The host in the URI does
    // not choose the scheduler: the request goes over the connection given to Ask().
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.c_str());
    return uri;
}

// A request about the printer of `device` (and its job `jobId`, when not 0)
// for the attributes wanted.
template <std::size_t N>
ipp_t* LookRequest(ipp_op_t operation, const std::string& device, const char* const (&wanted)[N], int jobId = 0)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(device).c_str());
    if (jobId != 0)
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(N), nullptr,
                  wanted);
    return request;
}

// Asks the scheduler; the answer, and the response when it gave one (the
// caller deletes it).
LookAnswer Ask(CupsConnection& http, ipp_t* request, ipp_t*& response)
{
    // Takes over the request on every path: cupsDoRequest deletes the one it sends, so only the
    // early return deletes it here. The response is non-null only together with LookAnswer::Given.
    response = nullptr;
    if (!http.get()) {
        ippDelete(request);
        return LookAnswer::Unreachable;
    }
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    http.Arm();
    response = cupsDoRequest(http.get(), request, "/");
    // Asked before the null test, since a call that was given up may also come back without a
    // response and would then pass for Unreachable.
    if (http.GaveUp()) {
        ippDelete(response);
        response = nullptr;
        return LookAnswer::Silent;
    }
    if (!response)
        return LookAnswer::Unreachable;
    // Status codes above this one are refusals, such as 0x0406 for a printer or job not found;
    // each of them gives NotKnown, whatever its reason.
    if (ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        response = nullptr;
        return LookAnswer::NotKnown;
    }
    return LookAnswer::Given;
}

JobStage StageOf(int state)
{
    switch (state) {
    case IPP_JSTATE_HELD:
        return JobStage::Held;
    case IPP_JSTATE_PROCESSING:
        return JobStage::Processing;
    case IPP_JSTATE_STOPPED:
        return JobStage::Stopped;
    case IPP_JSTATE_CANCELED:
        return JobStage::Cancelled;
    case IPP_JSTATE_ABORTED:
        return JobStage::Aborted;
    case IPP_JSTATE_COMPLETED:
        return JobStage::Completed;
    // Takes in the pending state itself and a value outside the list, such as the 0 that
    // ippGetInteger gives on failure.
    default:
        return JobStage::Pending;
    }
}

}  // namespace

PrinterLook LookAtPrinter(const std::string& device, const SchedulerAddress& address, const std::atomic<bool>* stop)
{
    static const char* const kWanted[] = {"printer-state", "printer-state-reasons", "printer-state-message",
                                          "printer-is-accepting-jobs"};
    CupsConnection http(address, stop);
    ipp_t* response = nullptr;
    PrinterLook look;
    look.answer = Ask(http, LookRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, device, kWanted), response);
    // A null response covers each answer but Given, so the look goes back with its condition still
    // at the defaults.
    if (!response)
        return look;
    PrinterCondition& printer = look.printer;
    // The lookup matches the type as well as the name, so an attribute sent with another type
    // counts as left out.
    if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        printer.stopped = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        printer.accepting = ippGetBoolean(accepting, 0) != 0;
    ReadReasons(ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD), printer);
    printer.message = MessageText(ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT));
    // Safe to delete only now: the attributes point into the response, while the message has been
    // copied into a string of its own.
    ippDelete(response);
    return look;
}

JobLook LookAtJob(const SpooledJob& job, const SchedulerAddress& address, const std::atomic<bool>* stop)
{
    static const char* const kWanted[] = {"job-state", "job-media-sheets-completed", "job-printer-state-reasons",
                                          "job-printer-state-message"};
    CupsConnection http(address, stop);
    ipp_t* response = nullptr;
    JobLook look;
    look.answer = Ask(http, LookRequest(IPP_OP_GET_JOB_ATTRIBUTES, job.device, kWanted, job.id), response);
    if (!response)
        return look;
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        look.stage = StageOf(ippGetInteger(state, 0));
    if (ipp_attribute_t* sheets = ippFindAttribute(response, "job-media-sheets-completed", IPP_TAG_INTEGER))
        look.sheetsDone = ippGetInteger(sheets, 0);
    // Fills the paper and offline flags and the troubles; `stopped` and `accepting` keep their
    // defaults in a job's look, as the request does not ask for them.
    ReadReasons(ippFindAttribute(response, "job-printer-state-reasons", IPP_TAG_KEYWORD), look.printer);
    look.printer.message = MessageText(ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT));
    ippDelete(response);
    return look;
}

}  // namespace fv
