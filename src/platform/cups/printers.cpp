/*
 * Keeps one printer list that is filled from its source when first asked for and answered from
 * memory afterwards. Contents() calls Load() while read_ is empty; Load() asks the subclass's
 * ReadSource() and replaces names, position and settings together, so a position never outlives
 * the names it was checked against.
 */
#include "platform/cups/printers.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace fv {

void PrinterList::Reread()
{
    Load();
}

void PrinterList::Load() const
{
    read_ = Read{ReadSource(), -1, {}};
}

const PrinterList::Read& PrinterList::Contents() const
{
    if (!read_)
        Load();
    return *read_;
}

PrinterList::Read& PrinterList::Contents()
{
    if (!read_)
        Load();
    return *read_;
}

FixedPrinterList::FixedPrinterList(std::vector<std::string> names, std::string defaultName)
    : fixedNames_(std::move(names)), fixedDefault_(std::move(defaultName))
{
}

PrinterList::Source FixedPrinterList::ReadSource() const
{
    return {fixedNames_, fixedDefault_, {}};
}

void PrinterList::SetCurrent(int index)
{
    // Count() reads the list first if needed; with three printers, -1 to 2 pass and 3 throws.
    if (index < -1 || index >= Count())
        throw std::out_of_range("Printer selected is not valid");
    Contents().current = index;
}

void PrinterList::ChoosePrinter(int index, PrinterSettings settings)
{
    // Goes first because it throws on a bad index, before the settings are touched.
    SetCurrent(index);
    Contents().settings = std::move(settings);
}

std::optional<PrinterSettings> PrinterList::SettingsIfRead() const
{
    if (!read_)
        return std::nullopt;
    return read_->settings;
}

int PrinterList::DefaultIndex() const
{
    const std::string& name = Contents().source.defaultName;
    return name.empty() ? -1 : IndexOf(name);
}

int PrinterList::IndexOf(const std::string& name) const
{
    const std::vector<std::string>& names = Names();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string PrinterList::CurrentDeviceName() const
{
    const Read& list = Contents();
    // For -1 the default's name is returned even when it is not among the names, a case where
    // DefaultIndex() gives -1.
    return list.current >= 0 ? list.source.names[static_cast<std::size_t>(list.current)] : list.source.defaultName;
}

std::string PrinterList::NoPrinterMessage() const
{
    const std::string& silent = Contents().source.silentScheduler;
    return silent.empty() ? "There is no printer to print on." : "The print scheduler (" + silent + ") does not answer.";
}

}  // namespace fv
