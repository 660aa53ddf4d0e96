#include "platform/cups/raw_spool.hpp"

#include "platform/cups/cups_connection.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/core/stop_request.hpp"
#include "platform/cups/printers.hpp"

#include <cups/cups.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <ctime>
#include <pthread.h>
#include <vector>

namespace fv {

namespace {

// The transfer buffer: the file goes out in pieces of this size, in order.
constexpr std::size_t kPieceSize = 16384;

// A scheduler that goes away in the middle of a transfer must not end the
// program through SIGPIPE: the signal is held for this thread during the call
// and any that arose is taken away before it is let through again.
class PipeSignalHeld {
public:
    PipeSignalHeld()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~PipeSignalHeld()
    {
        if (!wasPending_) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_;  // SIGPIPE alone
    sigset_t old_;
    bool wasPending_ = false;
};

// Cancels a job that must not print, over a connection of its own (the job's
// own connection may be in the middle of sending the document).
void CancelJob(const std::string& queue, int job)
{
    CupsConnection http;
    if (http.get())
        cupsCancelJob2(http.get(), queue.c_str(), job, 0);
}

bool Succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Why the scheduler did not take the job, as the user is told it.
std::string Reason(const CupsConnection& http)
{
    if (StopRequested())
        return "the program is closing.";
    if (http.GaveUp())
        return "the print scheduler does not answer.";
    const char* text = cupsLastErrorString();
    std::string reason = text && *text ? text : "the print scheduler did not take the job";
    if (reason.back() != '.')
        reason += '.';
    return reason;
}

[[noreturn]] void CannotPrint(const std::string& device, const std::string& reason)
{
    throw std::runtime_error("Cannot print on " + device + ": " + reason);
}

// What one job asks of the scheduler.
struct JobRequest {
    std::string device;    // the current printer, as the user knows it
    std::string queue;
    std::string instance;  // empty: the queue itself
    const char* format;
    std::vector<JobOption> options;
    bool destinationOptions;  // the destination's saved options go with the job too
};

// Sends the file as one job with one document; see SpoolRawFile.
SpooledJob SendFile(const std::string& path, const JobRequest& request, Progress& progress)
{
    PipeSignalHeld pipeSignalHeld;
    const std::string& device = request.device;
    const std::string& queue = request.queue;
    const std::string& instance = request.instance;

    // Open the printer: reach the scheduler and find the destination.
    CupsConnection http;
    if (!http.get())
        CannotPrint(device, "the print scheduler cannot be reached.");
    if (!http.Answers())
        CannotPrint(device, Reason(http));
    cups_dest_t* dest =
        cupsGetNamedDest(http.get(), queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (!dest)
        CannotPrint(device, http.GaveUp() || StopRequested() ? Reason(http) : "the printer is not available.");
    // Start the job and its one document.
    int numOptions = 0;
    cups_option_t* options = nullptr;
    if (request.destinationOptions)
        for (int i = 0; i < dest->num_options; ++i)
            numOptions = cupsAddOption(dest->options[i].name, dest->options[i].value, numOptions, &options);
    cupsFreeDests(1, dest);
    for (const JobOption& option : request.options)
        numOptions = cupsAddOption(option.name.c_str(), option.value.c_str(), numOptions, &options);
    http.Arm();
    const int job = cupsCreateJob(http.get(), queue.c_str(), "Furlview", numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (job <= 0)
        CannotPrint(device, Reason(http));
    http.Arm();
    if (cupsStartDocument(http.get(), queue.c_str(), job, "Furlview", request.format, 1) != HTTP_STATUS_CONTINUE) {
        std::string reason = Reason(http);
        CancelJob(queue, job);
        CannotPrint(device, reason);
    }

    // The file is opened only now that the document has started; a failing
    // file or a cancel takes the job back before the error goes on, and the
    // request is closed so that nothing of the job stays behind.
    std::size_t sent = 0;
    try {
        InFile in(path);
        progress.Begin({"Sending to " + device, in.Size()});
        std::vector<char> buffer(kPieceSize);
        for (;;) {
            const std::size_t got = in.Read(buffer.data(), buffer.size());
            if (got == 0)
                break;
            http.Arm();
            if (cupsWriteRequestData(http.get(), buffer.data(), got) != HTTP_STATUS_CONTINUE) {
                std::string reason = Reason(http);
                CancelJob(queue, job);
                cupsFinishDocument(http.get(), queue.c_str());
                CannotPrint(device, reason);
            }
            sent += got;
            progress.Advance(sent);
        }
    } catch (const FileError&) {
        CancelJob(queue, job);
        cupsFinishDocument(http.get(), queue.c_str());
        throw;
    } catch (const WorkCancelled&) {
        CancelJob(queue, job);
        cupsFinishDocument(http.get(), queue.c_str());
        throw;
    }

    // Hand the document over. One the scheduler does not take would leave its
    // job waiting for a document: cancel it. (It refuses an empty one, which
    // had nothing to print.)
    http.Arm();
    if (!Succeeded(cupsFinishDocument(http.get(), queue.c_str()))) {
        std::string reason = Reason(http);
        CancelJob(queue, job);
        if (sent > 0)
            CannotPrint(device, reason);
        return {device, 0};
    }
    return {device, job};
}

}  // namespace

SpooledJob SpoolRawFile(const std::string& path, const PrinterList& printers, Progress& progress)
{
    // The raw document goes to the destination with its saved options (an
    // instance's above all), then those of the printer's settings.
    const std::string device = CurrentPrintDevice(printers);
    const std::size_t slash = device.find('/');
    const std::string instance = slash == std::string::npos ? "" : device.substr(slash + 1);
    return SendFile(
        path, {device, device.substr(0, slash), instance, CUPS_FORMAT_RAW, RawJobOptions(printers.Settings()), true},
        progress);
}

SpooledJob SpoolDriverDocument(const std::string& path, const PrinterList& printers,
                               const std::vector<JobOption>& options, Progress& progress)
{
    // The driver's document goes to the queue itself with the options it
    // names, as the driver path has always sent it.
    const std::string device = CurrentPrintDevice(printers);
    return SendFile(path, {device, device.substr(0, device.find('/')), "", CUPS_FORMAT_AUTO, options, false},
                    progress);
}

}  // namespace fv
