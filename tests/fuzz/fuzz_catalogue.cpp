// The catalogue on any list of names, kinds and track letters (split from the
// input at LF; the first two lines are the kinds and the letters): the list
// keeps its limits, every listed name is one of the day's, the selection is
// the first report row, and every listed E report (and no other kind) is
// limited when a limit is pending.
#include "fuzz_support.hpp"
#include "intake/catalogue.hpp"

#include <algorithm>
#include <set>
#include <vector>

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines = fuzz::SplitAtLf(fuzz::AsText(data, size));
    std::string kinds = lines[0];
    std::string letters = lines.size() > 1 ? lines[1] : "";
    std::vector<std::string> names(lines.begin() + (lines.size() > 2 ? 2 : lines.size()), lines.end());
    std::set<std::string> known;  // a name is listed by its first 15 characters
    for (const std::string& name : names)
        known.insert(name.substr(0, 15));
    std::vector<std::string> limited;
    Catalogue c = BuildCatalogue(names, kinds, letters, size % 2 == 0,
                                 [&limited](const std::string& name) { limited.push_back(name); });
    FV_FUZZ_CHECK(c.items.size() <= kMaxCatalogueItems);
    int firstReport = -1;
    std::set<std::string> listed;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const std::string& text = c.items[i].name;
        if (text.empty())
            continue;
        FV_FUZZ_CHECK(known.count(text));
        listed.insert(text);
        if (firstReport < 0)
            firstReport = static_cast<int>(i);
    }
    FV_FUZZ_CHECK(c.selected == firstReport);
    std::set<std::string> limitedCut;
    for (const std::string& name : limited) {
        FV_FUZZ_CHECK(std::find(names.begin(), names.end(), name) != names.end());
        FV_FUZZ_CHECK(!name.empty() && name[0] == 'E');
        limitedCut.insert(name.substr(0, 15));
    }
    if (size % 2 != 0)
        FV_FUZZ_CHECK(limited.empty());
    else
        for (const std::string& text : listed)
            FV_FUZZ_CHECK(text[0] != 'E' || limitedCut.count(text));
    return 0;
}
