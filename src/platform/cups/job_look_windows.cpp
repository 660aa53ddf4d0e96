#include "platform/cups/job_look.hpp"

#include "platform/core/wide_windows.hpp"

#include <windows.h>
#include <winspool.h>

#include <vector>

namespace fv {

// The system's spooler takes every job: there is no scheduler to name.
SchedulerAddress SchedulerAddress::OfThisThread()
{
    return {};
}

namespace {

// The spooler's status bits of a printer that the program names in words;
// paper and being offline have flags of their own.
struct TroubleBit {
    DWORD bit;
    const char* words;
};
constexpr TroubleBit kTroubles[] = {
    {PRINTER_STATUS_PAPER_JAM, "a paper jam"},
    {PRINTER_STATUS_NO_TONER, "out of toner"},
    {PRINTER_STATUS_DOOR_OPEN, "a cover is open"},
    {PRINTER_STATUS_OUTPUT_BIN_FULL, "the output tray is full"},
    {PRINTER_STATUS_USER_INTERVENTION, "it waits for someone at the printer"},
    {PRINTER_STATUS_ERROR, "an error"},
};

// One printer of the spooler opened to be looked at, closed when it goes.
class LookedAt {
public:
    explicit LookedAt(const std::string& device)
    {
        std::wstring name = WidePath(device.substr(0, device.find('/')));
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
        if (!::OpenPrinterW(name.data(), &printer_, &defaults)) {
            printer_ = nullptr;
            const DWORD error = ::GetLastError();
            answer_ = error == ERROR_INVALID_PRINTER_NAME ? LookAnswer::NotKnown : LookAnswer::Unreachable;
        }
    }
    ~LookedAt()
    {
        if (printer_)
            ::ClosePrinter(printer_);
    }
    LookedAt(const LookedAt&) = delete;
    LookedAt& operator=(const LookedAt&) = delete;

    LookAnswer Answer() const { return answer_; }
    HANDLE get() const { return printer_; }

private:
    HANDLE printer_ = nullptr;
    LookAnswer answer_ = LookAnswer::Given;
};

// A spooler call that fills a buffer of the size it asks for first; empty
// when the spooler gives nothing.
template <typename Call>
std::vector<BYTE> Filled(Call call)
{
    DWORD needed = 0;
    call(nullptr, 0, &needed);
    if (needed == 0)
        return {};
    std::vector<BYTE> buffer(needed);
    if (!call(buffer.data(), needed, &needed))
        return {};
    return buffer;
}

PrinterCondition ConditionOf(DWORD status)
{
    PrinterCondition printer;
    printer.stopped = (status & PRINTER_STATUS_PAUSED) != 0;
    printer.accepting = (status & PRINTER_STATUS_PENDING_DELETION) == 0;
    printer.outOfPaper = (status & PRINTER_STATUS_PAPER_OUT) != 0;
    printer.offline = (status & PRINTER_STATUS_OFFLINE) != 0;
    for (const TroubleBit& trouble : kTroubles)
        if (status & trouble.bit)
            printer.AddTrouble(trouble.words);
    return printer;
}

JobStage StageOf(DWORD status)
{
    if (status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED))
        return JobStage::Cancelled;
    if (status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE))
        return JobStage::Completed;
    if (status & (JOB_STATUS_ERROR | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT | JOB_STATUS_BLOCKED_DEVQ |
                  JOB_STATUS_USER_INTERVENTION))
        return JobStage::Stopped;
    if (status & JOB_STATUS_PAUSED)
        return JobStage::Held;
    if (status & (JOB_STATUS_PRINTING | JOB_STATUS_SPOOLING))
        return JobStage::Processing;
    return JobStage::Pending;
}

}  // namespace

// The spooler answers at once from the system's own tables: the address and
// the stop have nothing to wait for.
PrinterLook LookAtPrinter(const std::string& device, const SchedulerAddress&, const std::atomic<bool>*)
{
    PrinterLook look;
    LookedAt printer(device);
    look.answer = printer.Answer();
    if (!printer.get())
        return look;
    const std::vector<BYTE> info =
        Filled([&](BYTE* into, DWORD size, DWORD* needed) { return ::GetPrinterW(printer.get(), 2, into, size, needed); });
    if (info.empty()) {
        look.answer = LookAnswer::Unreachable;
        return look;
    }
    look.printer = ConditionOf(reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->Status);
    return look;
}

JobLook LookAtJob(const SpooledJob& job, const SchedulerAddress&, const std::atomic<bool>*)
{
    JobLook look;
    LookedAt printer(job.device);
    look.answer = printer.Answer();
    if (!printer.get())
        return look;
    // The spooler forgets a job once it has printed it (unless the printer
    // keeps its printed documents): a job it no longer has is not known.
    const std::vector<BYTE> info = Filled([&](BYTE* into, DWORD size, DWORD* needed) {
        return ::GetJobW(printer.get(), static_cast<DWORD>(job.id), 1, into, size, needed);
    });
    if (info.empty()) {
        look.answer = LookAnswer::NotKnown;
        return look;
    }
    const auto* spooled = reinterpret_cast<const JOB_INFO_1W*>(info.data());
    look.stage = StageOf(spooled->Status);
    look.sheetsDone = static_cast<int>(spooled->PagesPrinted);
    if (spooled->pStatus)
        look.printer.message = Utf8Text(spooled->pStatus);
    // The printer's own state beside the job's.
    const PrinterLook onPrinter = LookAtPrinter(job.device, {}, nullptr);
    if (onPrinter.answer == LookAnswer::Given) {
        std::string message = std::move(look.printer.message);
        look.printer = onPrinter.printer;
        look.printer.message = std::move(message);
    }
    return look;
}

}  // namespace fv
