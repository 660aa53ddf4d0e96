// Archive save and load as a whole, on a day of any bytes with any reports
// checked. The save holds exactly the checked reports' files, in list order;
// the load gives them back (an E report by its twin, which the re-limit
// leaves whole) when each of its markers starts one of them, and the close
// makes the archive the day's text whatever its markers. A save over a
// folder and a load without the schedule list fail and change nothing.
#include "browser/archive/archive.hpp"
#include "fuzz_support.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "state/run_state.hpp"

#include <filesystem>
#include <map>

using namespace fv;

namespace {

namespace fs = std::filesystem;

// Every file under the base folder and its bytes.
std::map<std::string, std::string> Snapshot()
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(fuzz::Base()))
        if (entry.is_regular_file())
            files[entry.path().string()] = fuzz::ReadBytes(entry.path().string());
    return files;
}

// The file of a report that holds it whole.
std::string WholeReport(const std::string& name)
{
    return fuzz::ReadBytes(CaselessPath(fuzz::Base(), name[0] == 'E' ? TwinName(name) : name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string& base = fuzz::Base();
    const unsigned flags = data[0];
    const unsigned fault = (flags >> 5) % 3;  // none, a folder in the archive's place, no schedule list
    fuzz::LayOutDay(fuzz::AsText(data + 1, size - 1));

    RunState state;
    state.BaseFolder = base;
    SplitDayText(base, state.day.ReportNames, state.day.ScheduleLines);
    state.day.Split = true;
    // The list: every report, some checked, with spacer rows between.
    std::vector<ReportRow> items;
    std::vector<std::string> checkedNames;
    std::string saved;
    for (std::size_t i = 0; i < state.day.ReportNames.size(); ++i) {
        const std::string& name = state.day.ReportNames[i];
        const bool checked = ((i + flags) & 3) != 0;
        items.push_back({name, checked});
        if (i % 3 == 0)
            items.push_back({"", false});
        if (checked) {
            saved += fuzz::ReadBytes(CaselessPath(base, name));
            checkedNames.push_back(name);
        }
    }

    if (fault == 1) {
        fs::create_directory(base + "Archive/DAY");
        const auto before = Snapshot();
        bool failed = false;
        try {
            SaveArchive(base, "DAY", items);
        } catch (const FileError&) {
            failed = true;
        }
        FV_FUZZ_CHECK(failed);
        FV_FUZZ_CHECK(Snapshot() == before);
        FV_FUZZ_CHECK(fs::is_directory(base + "Archive/DAY"));
        return 0;
    }
    SaveArchive(base, "day", items);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "Archive/day") == saved);

    if (fault == 2) {
        fs::remove(base + "SimoDump.LST");
        const auto before = Snapshot();
        const std::vector<std::string> names = state.day.ReportNames;
        bool failed = false;
        try {
            LoadArchive(state, "DAY");
        } catch (const FileError&) {
            failed = true;
        }
        FV_FUZZ_CHECK(failed);
        FV_FUZZ_CHECK(Snapshot() == before);
        FV_FUZZ_CHECK(state.day.ReportNames == names && state.day.Split);
        return 0;
    }

    FV_FUZZ_CHECK(LoadArchive(state, "DAY").has_value());
    FV_FUZZ_CHECK(state.day.Split);
    // When every marker of the archive starts one of the saved reports, the
    // load makes exactly those reports again. (A marker that the day's split
    // kept inside a report, its name's twin being another's, may start a
    // report of its own now, or name one twice; the close then takes the
    // lines no report file holds from the day's text, as below.)
    std::size_t markers = 0;
    for (const std::string& line : fuzz::ModelLines(saved))
        markers += !MarkerName(line).empty();
    if (markers == checkedNames.size()) {
        // (A report issued again is listed under its first spelling, and
        // saved as last issued, whose marker may spell it otherwise.)
        auto folded = [](const std::vector<std::string>& names) {
            std::vector<std::string> all;
            for (const std::string& name : names)
                all.push_back(CaseFolded(name));
            return all;
        };
        FV_FUZZ_CHECK(folded(state.day.ReportNames) == folded(checkedNames));
        std::string loaded;
        for (const std::string& name : state.day.ReportNames)
            loaded += WholeReport(name);
        FV_FUZZ_CHECK(loaded == saved);
    }
    MergeDayText(base, state.day.ReportNames);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "Furlview.TXT") == saved);
    return 0;
}
