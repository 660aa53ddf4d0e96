/*
 * Turns the current printer and its settings into what a raw job is sent with: a device name that
 * is never empty, and a filtered option list.
 */
#include "platform/cups/raw_spool.hpp"

#include "platform/cups/printers.hpp"

#include <stdexcept>

namespace fv {

// The current printer, as "queue" or "queue/instance".
std::string CurrentPrintDevice(const PrinterList& printers)
{
    const std::string device = printers.CurrentDeviceName();
    if (device.empty())
        throw std::runtime_error(printers.NoPrinterMessage());
    return device;
}

std::vector<JobOption> RawJobOptions(const PrinterSettings& settings)
{
    static const char* const kJobLevel[] = {"job-hold-until", "job-priority", "job-billing"};
    std::vector<JobOption> options;
    if (settings.copies > 1)
        options.push_back({"copies", std::to_string(settings.copies)});
    // Kept options stay in the settings' order, and each is added at most once because the names
    // in kJobLevel differ.
    for (const JobOption& option : settings.queueOptions)
        for (const char* name : kJobLevel)
            if (option.name == name)
                options.push_back(option);
    return options;
}

}  // namespace fv
