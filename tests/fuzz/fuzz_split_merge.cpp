// Split and merge in a private folder, against a plain model of the rules:
// lines by the text-file rules, a marker line's name, names that may not name
// files, at most 1024 names, a name whose twin is another report's staying in
// the open report, the same name again starting its report anew. The first
// input byte may remove one report file before the merge: the merge then takes
// the other file of the pair, or says that the other file could not be
// deleted, and the rebuilt day's text is the model's either way.
#include "fuzz_support.hpp"
#include "intake/report_files.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"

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

struct Model {
    std::vector<std::string> names;
    std::map<std::string, std::string> reports;  // upper-case name -> its lines
};

Model Split(std::string_view day)
{
    Model m;
    std::map<std::string, std::string> twinOwner;
    std::string open;  // upper-case name of the open report, or empty
    for (const std::string& line : fuzz::ModelLines(day)) {
        std::string name = MarkerName(line);
        if (!name.empty()) {
            bool usable = IsUsableReportName(name);
            auto owner = twinOwner.find(Upper(TwinName(name)));
            bool clash = usable && owner != twinOwner.end() && owner->second != Upper(name);
            if (!clash) {
                open.clear();
                if (usable && m.names.size() < kMaxReportNames) {
                    open = Upper(name);
                    m.reports[open].clear();
                    m.names.push_back(name);
                    twinOwner[Upper(TwinName(name))] = open;
                }
            }
        }
        if (!open.empty())
            m.reports[open] += line + "\r\n";
    }
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string& base = fuzz::Base();
    fuzz::ClearBase();
    unsigned action = data[0];
    std::string_view day = fuzz::AsText(data + 1, size - 1);
    fuzz::WriteBytes(base + "SimoDump.LST", "s\r\n");
    fuzz::WriteBytes(base + "Furlview.TXT", day);

    std::vector<std::string> names, schedule;
    SplitDayText(base, names, schedule);
    const Model model = Split(day);
    FV_FUZZ_CHECK(names == model.names);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "Furlview.TXT") == day);
    std::set<std::string> expectedFiles = {"Furlview.TXT", "SimoDump.LST", "Data", "Exec", "Help", "Archive"};
    for (const std::string& name : names) {
        const std::string& lines = model.reports.at(Upper(name));
        FV_FUZZ_CHECK(fuzz::ReadBytes(CaselessPath(base, name)) == lines);
        FV_FUZZ_CHECK(fuzz::ReadBytes(CaselessPath(base, TwinName(name))) == lines);
    }
    std::size_t reportFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(base))
        if (!expectedFiles.count(entry.path().filename().string()))
            ++reportFiles;
    FV_FUZZ_CHECK(reportFiles == 2 * model.reports.size());

    // Perhaps one report file goes missing during the run.
    bool expectError = false;
    if ((action & 3) != 0 && !names.empty()) {
        const std::string& name = names[(action >> 2) % names.size()];
        bool plain = (action & 3) == 1;
        std::filesystem::remove(CaselessPath(base, plain ? name : TwinName(name)));
        // The report is merged at the first place of its name (in any case),
        // and that place's kind letter says which file is the source.
        std::size_t first = 0;
        while (Upper(names[first]) != Upper(name))
            ++first;
        bool isE = names[first][0] == 'E';
        expectError = plain == isE;  // the file that is not the merge's source
    }

    std::string merged;
    std::set<std::string> copied;
    for (const std::string& name : names)
        if (copied.insert(Upper(name)).second)
            merged += model.reports.at(Upper(name));
    bool failed = false;
    try {
        MergeDayText(base, names);
    } catch (const FileError&) {
        failed = true;
    }
    FV_FUZZ_CHECK(failed == expectError);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "Furlview.TXT") == merged);
    for (const auto& entry : std::filesystem::directory_iterator(base))
        FV_FUZZ_CHECK(expectedFiles.count(entry.path().filename().string()));
    return 0;
}
