// Split and merge in a private folder. The plain invariant first: a start and
// a close give back the day's text (its lines by the text-file rules, each
// ended by CR LF) from its first marker line on, whatever the names and bytes,
// also when one report file went missing during the run, and the same for an
// archive taken back as the day. Beside it a plain model of the split: a
// marker line's name, a report issued again stored as last issued and listed
// where it first stood, names that may not name files, names whose twin is
// another report's and names past the 1024th starting no report. Half the inputs come after a
// first report of written lines that ends near the readers' block size, so
// that the input's bytes straddle a block's end.
#include "browser/archive/archive.hpp"
#include "fuzz_support.hpp"
#include "intake/day_intake.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "state/run_state.hpp"

#include <map>
#include <set>
#include <vector>

using namespace fv;

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The day's text as a close must give it back.
std::string FromFirstMarker(std::string_view day)
{
    std::string text;
    bool marked = false;
    for (const std::string& line : fuzz::ModelLines(day)) {
        marked = marked || !MarkerName(line).empty();
        if (marked)
            text += line + "\r\n";
    }
    return text;
}

struct Model {
    std::vector<std::string> names;
    std::map<std::string, std::string> reports;  // upper-case name -> its lines
};

Model Split(std::string_view day)
{
    // The plan: every report by its first spelling, in the order names first
    // stand, with the marker that starts its files (its last one).
    const std::vector<std::string> lines = fuzz::ModelLines(day);
    std::map<std::string, std::string> twinOwner;
    std::map<std::string, std::size_t> lastMarker;  // upper-case name -> marker index
    std::vector<std::string> planned;
    std::size_t marker = 0;
    for (const std::string& line : lines) {
        const std::string name = MarkerName(line);
        if (name.empty())
            continue;
        const std::size_t k = marker++;
        if (!IsUsableReportName(name))
            continue;
        auto owner = twinOwner.find(Upper(TwinName(name)));
        if (owner != twinOwner.end() && owner->second != Upper(name))
            continue;
        if (!lastMarker.count(Upper(name))) {
            if (planned.size() == kMaxReportNames)
                continue;
            planned.push_back(name);
            twinOwner[Upper(TwinName(name))] = Upper(name);
        }
        lastMarker[Upper(name)] = k;
    }
    // The walk: a report's last marker opens its files, any other marker
    // sends its lines nowhere.
    Model m;
    std::string open;  // upper-case name of the open report, or empty
    marker = 0;
    for (const std::string& line : lines) {
        if (const std::string name = MarkerName(line); !name.empty()) {
            const std::size_t k = marker++;
            auto last = lastMarker.find(Upper(name));
            open = last != lastMarker.end() && last->second == k ? Upper(name) : std::string();
        }
        if (!open.empty())
            m.reports[open] += line + "\r\n";
    }
    m.names = planned;
    return m;
}

const std::set<std::string> kOwnEntries = {"Furlview.TXT", "SimoDump.LST", "Data", "Exec", "Help", "Archive"};

void CheckOnlyOwnEntries()
{
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::Base()))
        FV_FUZZ_CHECK(kOwnEntries.count(entry.path().filename().string()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string& base = fuzz::Base();
    unsigned action = data[0];
    std::string dayBytes;
    if (action & 0x80) {
        dayBytes = "\x0C@A01Lead\r\n";
        const std::size_t leadLength = 65536 - 11 - action * 37 % 301;
        while (dayBytes.size() + 84 <= leadLength)
            dayBytes += std::string(80, 'L') + "\r\n";
        dayBytes += std::string(leadLength - dayBytes.size() - 2, 'l') + "\r\n";
    }
    dayBytes.append(fuzz::AsText(data + 1, size - 1));
    std::string_view day = dayBytes;
    fuzz::LayOutDay(day);

    std::vector<std::string> names, schedule;
    SplitDayText(base, names, schedule);
    const Model model = Split(day);
    FV_FUZZ_CHECK(names == model.names);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "Furlview.TXT") == day);
    for (const std::string& name : names) {
        const std::string& lines = model.reports.at(Upper(name));
        FV_FUZZ_CHECK(fuzz::ReadBytes(CaselessPath(base, name)) == lines);
        FV_FUZZ_CHECK(fuzz::ReadBytes(CaselessPath(base, TwinName(name))) == lines);
    }
    std::size_t reportFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(base))
        if (!kOwnEntries.count(entry.path().filename().string()))
            ++reportFiles;
    FV_FUZZ_CHECK(reportFiles == 2 * names.size());

    // Perhaps one report file goes missing during the run: the merge takes
    // the other file of the pair, or says that the missing one could not be
    // deleted; the day comes back whole either way.
    bool expectError = false;
    if ((action & 3) != 0 && !names.empty()) {
        const std::string& name = names[(action >> 2) % names.size()];
        bool plain = (action & 3) == 1;
        std::filesystem::remove(CaselessPath(base, plain ? name : TwinName(name)));
        expectError = plain == (name[0] == 'E');  // the file that is not the merge's source
    }
    bool failed = false;
    try {
        MergeDayText(base, names);
    } catch (const FileError&) {
        failed = true;
    }
    FV_FUZZ_CHECK(failed == expectError);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "Furlview.TXT") == FromFirstMarker(day));
    CheckOnlyOwnEntries();

    // The same bytes as an archive taken back as the day, then a close.
    fuzz::LayOutDay("\x0C@A01Old\r\nold day\r\n");
    fuzz::WriteBytes(base + "Archive/DAY", day);
    RunState state;
    state.BaseFolder = base;
    SplitDayText(base, state.day.ReportNames, state.day.ScheduleLines);
    state.day.Split = true;
    FV_FUZZ_CHECK(LoadArchive(state, "DAY").has_value());
    FV_FUZZ_CHECK(state.day.ReportNames == model.names);
    MergeDay(state);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "Furlview.TXT") == FromFirstMarker(day));
    CheckOnlyOwnEntries();
    return 0;
}
