#include "printing/forms/printer_output.hpp"

#include "platform/cups/job_look.hpp"
#include "platform/cups/printers.hpp"
#include "platform/cups/raw_spool.hpp"

#include <stdexcept>
#include <utility>

namespace fv {

CurrentPrinterOutput::CurrentPrinterOutput(const PrinterList& printers,
                                           std::function<void(const FollowedJob&)> sending)
    : printers_(printers), sending_(std::move(sending))
{
}

CurrentPrinterOutput::~CurrentPrinterOutput() = default;

Canvas& CurrentPrinterOutput::DriverCanvas(Progress& progress)
{
    queue_ = std::make_unique<QueueCanvas>(printers_, progress, [this] {
        if (sending_)
            sending_(Job());
    });
    counted_.emplace(*queue_);
    return *counted_;
}

void CurrentPrinterOutput::TakePclStream(const std::string& path, Progress& progress)
{
    pclSheets_ = CountPclSheets(path);
    if (sending_)
        sending_(Job());
    spooled_ = SpoolRawFile(path, printers_, progress);
}

FollowedJob CurrentPrinterOutput::Job() const
{
    const bool driver = counted_.has_value();
    SpooledJob spooled = driver ? queue_->Spooled() : spooled_;
    if (spooled.device.empty())
        spooled.device = printers_.CurrentDeviceName();
    return {spooled, driver ? counted_->Sheets() : pclSheets_, printers_.Settings().copies, driver};
}

QString CurrentPrinterOutput::Outcome() const
{
    const FollowedJob job = Job();
    if (job.sheets == 0)
        return "PRINT: nothing to print.";
    return QString::fromStdString("PRINT: " + SentStatus(job).text + ".");
}

std::string CheckPrinterBeforeSending(const PrinterList& printers)
{
    const std::string device = printers.CurrentDeviceName();
    if (device.empty())
        return {};
    const PrinterLook look = LookAtPrinter(device);
    switch (look.answer) {
    case LookAnswer::Given:
        break;
    case LookAnswer::Silent:
        throw std::runtime_error("Cannot print on " + device + ": the print scheduler does not answer.");
    case LookAnswer::Unreachable:
    case LookAnswer::NotKnown:
        return {};
    }
    if (!look.printer.accepting)
        throw std::runtime_error("Cannot print on " + device + ": it is not accepting jobs" +
                                 (look.printer.message.empty() ? "" : ": " + look.printer.message) + ".");
    return PrinterHoldText(device, look.printer);
}

}  // namespace fv
