#include "platform/cups/raw_spool.hpp"

#include "platform/cups/cups_connection.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/cups/printers.hpp"

#include <cups/cups.h>

#include <csignal>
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

// What one job asks of the scheduler.
struct JobRequest {
    std::string queue;
    std::string instance;  // empty: the queue itself
    const char* format;
    std::vector<JobOption> options;
    bool destinationOptions;  // the destination's saved options go with the job too
};

// Sends the file as one job with one document; see SpoolRawFile.
void SendFile(const std::string& path, const JobRequest& request, const std::string& printerName, Progress& progress)
{
    PipeSignalHeld pipeSignalHeld;
    const char* queue = request.queue.c_str();

    // Open the printer: reach the scheduler and find the destination.
    CupsConnection http;
    if (!http.get())
        return;
    cups_dest_t* dest =
        cupsGetNamedDest(http.get(), queue, request.instance.empty() ? nullptr : request.instance.c_str());
    if (!dest)
        return;
    // Start the job and its one document.
    int numOptions = 0;
    cups_option_t* options = nullptr;
    if (request.destinationOptions)
        for (int i = 0; i < dest->num_options; ++i)
            numOptions = cupsAddOption(dest->options[i].name, dest->options[i].value, numOptions, &options);
    cupsFreeDests(1, dest);
    for (const JobOption& option : request.options)
        numOptions = cupsAddOption(option.name.c_str(), option.value.c_str(), numOptions, &options);
    const int job = cupsCreateJob(http.get(), queue, "Furlview", numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (job <= 0)
        return;
    if (cupsStartDocument(http.get(), queue, job, "Furlview", request.format, 1) != HTTP_STATUS_CONTINUE) {
        CancelJob(request.queue, job);
        return;
    }

    // The file is opened only now that the document has started; a failing
    // file or a cancel takes the job back before the error goes on, and the
    // request is closed so that nothing of the job stays behind.
    try {
        InFile in(path);
        progress.Begin({"Sending to " + printerName, in.Size()});
        std::vector<char> buffer(kPieceSize);
        for (;;) {
            const std::size_t got = in.Read(buffer.data(), buffer.size());
            if (got == 0)
                break;
            if (cupsWriteRequestData(http.get(), buffer.data(), got) != HTTP_STATUS_CONTINUE) {
                CancelJob(request.queue, job);
                cupsFinishDocument(http.get(), queue);
                return;
            }
            progress.Advance(in.BytesRead());
        }
    } catch (...) {
        CancelJob(request.queue, job);
        cupsFinishDocument(http.get(), queue);
        throw;
    }

    // Hand the document over. One the scheduler does not take (it refuses an
    // empty one) would leave its job waiting for a document: cancel it.
    if (!Succeeded(cupsFinishDocument(http.get(), queue)))
        CancelJob(request.queue, job);
}

}  // namespace

void SpoolRawFile(const std::string& path, const PrinterList& printers, Progress& progress)
{
    // The current printer, as "queue" or "queue/instance"; the instance's
    // saved options go with the job.
    const std::string device = printers.CurrentDeviceName();
    if (device.empty())
        return;
    const std::size_t slash = device.find('/');
    const std::string instance = slash == std::string::npos ? "" : device.substr(slash + 1);
    SendFile(path, {device.substr(0, slash), instance, CUPS_FORMAT_RAW, {}, true}, device, progress);
}

void SpoolDriverDocument(const std::string& path, const PrinterList& printers, const std::vector<JobOption>& options,
                         Progress& progress)
{
    // The queue of the current printer without its instance, as the driver
    // path has always sent its documents.
    const std::string device = printers.CurrentDeviceName();
    if (device.empty())
        return;
    SendFile(path, {device.substr(0, device.find('/')), "", CUPS_FORMAT_AUTO, options, false}, device, progress);
}

}  // namespace fv
