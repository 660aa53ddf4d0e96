#include "platform/cups/printers.hpp"

#include "platform/cups/cups_connection.hpp"

#include <algorithm>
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

// The destinations, sorted; none when the scheduler cannot be reached or
// does not answer, and then, in `silent`, the scheduler that did not answer
// (one that cannot be reached counts only when the user named it: without
// one, a machine that has no scheduler has no printers).
std::vector<Destination> ReadDestinations(std::string& silent)
{
    std::vector<Destination> found;
    CupsConnection http;
    if (!http.get() || !http.Answers()) {
        if (http.get() || CupsConnection::SchedulerNamed())
            silent = CupsConnection::SchedulerName();
        return found;
    }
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

std::string QueueDefaultPaper(const std::string& device)
{
    const std::size_t slash = device.find('/');
    const std::string queue = device.substr(0, slash);
    const std::string instance = slash == std::string::npos ? std::string() : device.substr(slash + 1);
    CupsConnection http;
    if (queue.empty() || !http.get() || !http.Answers())
        return {};
    cups_dest_t* dest = cupsGetNamedDest(http.get(), queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (!dest)
        return {};
    const char* media = cupsGetOption("media", dest->num_options, dest->options);
    std::string paper = media ? media : "";
    cupsFreeDests(1, dest);
    return paper;
}

PrinterList::Source CupsPrinterList::ReadSource() const
{
    Source source;
    for (const Destination& d : ReadDestinations(source.silentScheduler)) {
        std::string name = d.instance.empty() ? d.queue : d.queue + "/" + d.instance;
        if (d.isDefault)
            source.defaultName = name;
        source.names.push_back(std::move(name));
    }
    return source;
}

}  // namespace fv
