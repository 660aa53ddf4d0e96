#include "intake/report_files.hpp"

#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"

#include <array>
#include <memory>
#include <set>
#include <utility>

namespace fv {

namespace {

bool SameCaseless(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

bool IsOwnName(std::string_view name)
{
    for (std::string_view own : kOwnNames)
        if (SameCaseless(name, own))
            return true;
    return false;
}

// The two files of the report being cut out of the day's text.
struct ReportPair {
    ReportPair(const std::string& plain, const std::string& twin) : plainFile(plain), twinFile(twin) {}
    void WriteLine(std::string_view line)
    {
        plainFile.WriteLine(line);
        twinFile.WriteLine(line);
    }
    void Close()
    {
        plainFile.Commit();
        twinFile.Commit();
    }
    LineWriter plainFile;
    LineWriter twinFile;
};

void LoadSchedule(const std::string& baseFolder, std::vector<std::string>& scheduleLines)
{
    LineReader reader(CaselessPath(baseFolder, kScheduleList));
    scheduleLines.clear();
    std::string line;
    while (scheduleLines.size() < kMaxScheduleLines && reader.ReadLine(line)) {
        if (line.size() > kMaxScheduleLineLength)
            line.resize(kMaxScheduleLineLength);
        scheduleLines.push_back(line);
    }
}

// Opens the files of a new report after closing those of the last one. The
// name is recorded only when its files are made.
void OpenReportPair(const std::string& baseFolder, const std::string& name,
                    std::unique_ptr<ReportPair>& pair, std::vector<std::string>& reportNames)
{
    if (pair) {
        std::unique_ptr<ReportPair> closing = std::move(pair);
        closing->Close();
    }
    if (!IsUsableReportName(name) || reportNames.size() >= kMaxReportNames)
        return;
    pair = std::make_unique<ReportPair>(CaselessPath(baseFolder, name),
                                        CaselessPath(baseFolder, TwinName(name)));
    reportNames.push_back(name);
}

}  // namespace

std::string TwinName(std::string_view name)
{
    if (name.size() < 3)
        return {};
    std::string twin(name);
    twin[2] = '~';
    return twin;
}

bool IsUsableReportName(std::string_view name)
{
    if (name.size() < 3 || name.size() > kMaxReportNameLength)
        return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return false;
    if (name == "." || name == ".." || name[2] == '~')
        return false;
    return !IsOwnName(name) && !IsOwnName(TwinName(name));
}

std::string MarkerName(std::string_view line)
{
    // Two plain searches: a search for either byte would test every byte of
    // the line against both, one call per byte.
    if (line.find('\x0C') == std::string_view::npos && line.find('\x02') == std::string_view::npos)
        return {};
    std::size_t at = line.find('@');
    if (at == std::string_view::npos)
        return {};
    std::size_t end = at + 1;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32)
        ++end;
    return std::string(line.substr(at + 1, end - at - 1));
}

void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines)
{
    LoadSchedule(baseFolder, scheduleLines);

    LineReader reader(CaselessPath(baseFolder, kDayText));
    reportNames.clear();
    std::unique_ptr<ReportPair> pair;
    std::string line;
    while (reader.ReadLine(line)) {
        std::string name = MarkerName(line);
        if (!name.empty())
            OpenReportPair(baseFolder, name, pair, reportNames);
        if (pair)
            pair->WriteLine(line);
    }
    if (pair)
        pair->Close();
}

void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames)
{
    std::string dayText = CaselessPath(baseFolder, kDayText);
    if (!FileExists(dayText))
        return;

    // The files each copied report leaves behind, deleted only once the new
    // day's text is in place. `gone` holds every file that counts as deleted
    // from the moment its report was copied, so a name listed twice (or in
    // another case) is copied once, at its first place.
    std::vector<std::pair<std::string, std::string>> toDelete;
    std::set<std::string> gone;

    LineWriter out(dayText, OutFile::Replace::Atomically);
    std::string line;
    for (const std::string& name : reportNames) {
        if (!IsUsableReportName(name))
            continue;
        bool fullFromTwin = name[0] == 'E';
        std::string source = CaselessPath(baseFolder, fullFromTwin ? TwinName(name) : name);
        std::string other = CaselessPath(baseFolder, fullFromTwin ? name : TwinName(name));
        if (gone.count(source) || !FileExists(source))
            continue;
        LineReader reader(source);
        while (reader.ReadLine(line))
            out.WriteLine(line);
        gone.insert(source);
        gone.insert(other);
        toDelete.emplace_back(source, other);
    }
    out.Commit();

    for (const auto& [source, other] : toDelete) {
        DeleteFile(source);
        DeleteFile(other);
    }
}

}  // namespace fv
