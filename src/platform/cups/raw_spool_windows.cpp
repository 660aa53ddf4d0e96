#include "platform/cups/raw_spool.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/core/wide_windows.hpp"
#include "platform/cups/printers.hpp"

#include <windows.h>
#include <winspool.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fv {

namespace {

// The transfer buffer: the file goes out in pieces of this size, in order.
constexpr std::size_t kPieceSize = 16384;

[[noreturn]] void CannotPrint(const std::string& device, const std::string& reason)
{
    throw std::runtime_error("Cannot print on " + device + ": " + reason);
}

[[noreturn]] void CannotPrint(const std::string& device)
{
    CannotPrint(device, SystemErrorText(::GetLastError()));
}

// One open printer of the spooler, closed when it goes out of scope; a job
// started on it and not finished is taken back, so nothing half sent prints.
class SpoolerPrinter {
public:
    explicit SpoolerPrinter(const std::string& device) : device_(device)
    {
        std::wstring name = WideText(device, device);
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
        if (!::OpenPrinterW(name.data(), &printer_, &defaults))
            CannotPrint(device_);
    }
    ~SpoolerPrinter()
    {
        if (job_ != 0) {
            ::SetJobW(printer_, job_, 0, nullptr, JOB_CONTROL_DELETE);
            ::EndDocPrinter(printer_);
        }
        ::ClosePrinter(printer_);
    }
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

    // Starts the one document of the job, of the data type the spooler
    // hands to the printer untouched.
    void StartRawDocument()
    {
        wchar_t title[] = L"Furlview";
        wchar_t raw[] = L"RAW";
        DOC_INFO_1W document{title, nullptr, raw};
        job_ = ::StartDocPrinterW(printer_, 1, reinterpret_cast<BYTE*>(&document));
        if (job_ == 0)
            CannotPrint(device_);
        if (!::StartPagePrinter(printer_))
            CannotPrint(device_);
    }
    void Write(const char* bytes, std::size_t n)
    {
        while (n > 0) {
            DWORD written = 0;
            if (!::WritePrinter(printer_, const_cast<char*>(bytes), static_cast<DWORD>(n), &written) || written == 0)
                CannotPrint(device_);
            bytes += written;
            n -= written;
        }
    }
    // Hands the document over and gives the spooler's number of its job;
    // an empty one is taken back, as it has nothing to print (no job, 0).
    int Finish(bool empty)
    {
        if (empty)
            return 0;  // the destructor takes the job back
        if (!::EndPagePrinter(printer_) || !::EndDocPrinter(printer_))
            CannotPrint(device_);
        const int job = static_cast<int>(job_);
        job_ = 0;
        return job;
    }

private:
    std::string device_;
    HANDLE printer_ = nullptr;
    DWORD job_ = 0;
};

// Sends the file as one job with one document: the stream once for each
// copy, as the print scheduler sends it elsewhere.
SpooledJob SendFile(const std::string& path, const std::string& device, int copies, Progress& progress)
{
    SpoolerPrinter printer(device);
    printer.StartRawDocument();
    // The file is opened only now that the document has started; a failing
    // file or a cancel takes the job back before the error goes on.
    InFile in(path);
    const int times = copies > 1 ? copies : 1;
    progress.Begin({"Sending to " + device, in.Size() * static_cast<std::uint64_t>(times)});
    std::vector<char> buffer(kPieceSize);
    std::uint64_t sent = 0;
    for (int copy = 0; copy < times; ++copy) {
        in.SeekTo(0);
        while (const std::size_t got = in.Read(buffer.data(), buffer.size())) {
            printer.Write(buffer.data(), got);
            sent += got;
            progress.Advance(sent);
        }
    }
    return {device, printer.Finish(sent == 0)};
}

}  // namespace

SpooledJob SpoolRawFile(const std::string& path, const PrinterList& printers, Progress& progress)
{
    return SendFile(path, CurrentPrintDevice(printers), printers.Settings().copies, progress);
}

SpooledJob SpoolDriverDocument(const std::string& path, const PrinterList& printers, const std::vector<JobOption>&,
                               Progress& progress)
{
    // The driver's document goes to the printer as it is, once: the copies
    // are in the document.
    return SendFile(path, CurrentPrintDevice(printers), 1, progress);
}

}  // namespace fv
