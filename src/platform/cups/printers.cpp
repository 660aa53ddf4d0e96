#include "platform/cups/printers.hpp"

#include "platform/cups/cups_connection.hpp"

#include <algorithm>
#include <stdexcept>
#include <strings.h>
#include <utility>

namespace fv {

namespace {

struct Destination {
    std::string queue;
    std::string instance;
    bool isDefault = false;
};

// Caseless as the scheduler's own order, exact spelling as the tie-breaker, so
// the order is the same on every run.
bool Before(const Destination& a, const Destination& b)
{
    auto compare = [](const std::string& x, const std::string& y) {
        int c = ::strcasecmp(x.c_str(), y.c_str());
        return c != 0 ? c : x.compare(y);
    };
    if (int c = compare(a.queue, b.queue); c != 0)
        return c < 0;
    return compare(a.instance, b.instance) < 0;
}

std::vector<Destination> ReadDestinations()
{
    std::vector<Destination> found;
    CupsConnection http;
    if (!http.get())
        return found;  // no scheduler: no printers
    if (!http.Answers())
        return found;
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(http.get(), &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& d = dests[i];
        if (!d.name)
            continue;
        found.push_back({d.name, d.instance ? d.instance : "", d.is_default != 0});
    }
    cupsFreeDests(count, dests);
    std::sort(found.begin(), found.end(), Before);
    return found;
}

}  // namespace

void PrinterList::Assign(std::vector<std::string> names, std::string defaultName)
{
    names_ = std::move(names);
    defaultName_ = std::move(defaultName);
    current_ = -1;
    page_ = {};
}

void CupsPrinterList::Reread()
{
    std::vector<std::string> names;
    std::string defaultName;
    for (const Destination& d : ReadDestinations()) {
        std::string name = d.instance.empty() ? d.queue : d.queue + "/" + d.instance;
        if (d.isDefault)
            defaultName = name;
        names.push_back(std::move(name));
    }
    Assign(std::move(names), std::move(defaultName));
}

FixedPrinterList::FixedPrinterList(std::vector<std::string> names, std::string defaultName)
    : fixedNames_(std::move(names)), fixedDefault_(std::move(defaultName))
{
    Reread();
}

void FixedPrinterList::Reread()
{
    Assign(fixedNames_, fixedDefault_);
}

void PrinterList::SetCurrent(int index)
{
    if (index < -1 || index >= Count())
        throw std::out_of_range("Printer selected is not valid");
    current_ = index;
}

void PrinterList::ChoosePrinter(int index, PageSettings page)
{
    SetCurrent(index);
    page_ = std::move(page);
}

int PrinterList::DefaultIndex() const
{
    return defaultName_.empty() ? -1 : IndexOf(defaultName_);
}

int PrinterList::IndexOf(const std::string& name) const
{
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::string PrinterList::CurrentDeviceName() const
{
    return current_ >= 0 ? names_[static_cast<std::size_t>(current_)] : defaultName_;
}

}  // namespace fv
