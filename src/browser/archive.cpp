#include "browser/archive.hpp"

#include "intake/day_intake.hpp"
#include "intake/report_files.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <algorithm>

namespace fv {

namespace {

constexpr std::string_view kRefusedCharacters = "\"*+,/:;<=>?\\|";

// The old day's report files and their twins, gone once the day's text no
// longer holds them.
void DeleteReportFiles(const RunState& state)
{
    for (const std::string& name : state.ReportNames) {
        if (!IsUsableReportName(name))
            continue;
        DeleteIfExists(state.Path(name));
        DeleteIfExists(state.Path(TwinName(name)));
    }
}

}  // namespace

bool ValidArchiveName(std::string_view name)
{
    if (name.size() > kMaxArchiveNameLength)
        return false;
    for (unsigned char c : name)
        if (c <= 32 || kRefusedCharacters.find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    if (std::count(name.begin(), name.end(), '.') > 1)
        return false;
    std::size_t stop = name.find('.');
    if (stop == std::string_view::npos)
        return true;
    return stop != 0 && name.size() - (stop + 1) <= 3;
}

std::string ArchivePath(const std::string& baseFolder, const std::string& name)
{
    return CaselessPath(baseFolder, std::string(kArchiveFolder) + "/" + name);
}

void WriteCheckedReports(const std::string& path, const std::string& baseFolder,
                         const std::vector<ReportRow>& items)
{
    LineWriter out(path, OutFile::Replace::Atomically);
    for (const std::string& name : CheckedNames(items)) {
        std::string report = CaselessPath(baseFolder, name);
        if (!FileExists(report))
            continue;
        LineReader in(report);
        CopyLines(in, out);
    }
    out.Commit();
}

void SaveArchive(const std::string& baseFolder, const std::string& name, const std::vector<ReportRow>& items)
{
    MakeFolderIfMissing(CaselessPath(baseFolder, kArchiveFolder));
    WriteCheckedReports(ArchivePath(baseFolder, name), baseFolder, items);
}

std::optional<Catalogue> LoadArchive(RunState& state, const std::string& name)
{
    std::string archive = ArchivePath(state.BaseFolder, name);
    if (!FileExists(archive))
        return std::nullopt;
    // What the new day needs besides the archive is read before anything of
    // the old day is replaced: a missing schedule list changes nothing.
    {
        std::vector<std::string> schedule;
        LoadScheduleList(state.BaseFolder, schedule);
    }

    // The archive is copied beside the day's text and renamed over it only when
    // complete; until then the old day, its text and its report files, stands.
    // The old report files are then no longer needed: the copy has replaced
    // what a merge of them would have written.
    {
        LineReader in(archive);
        LineWriter out(state.Path(kDayText), OutFile::Replace::Atomically);
        CopyLines(in, out);
        out.Commit();
    }
    // From here the day's text is the truth: shut-down must not rebuild it from
    // report files until the new ones are all made.
    state.DaySplit = false;
    DeleteReportFiles(state);
    SplitDay(state);
    return ListDay(state);
}

}  // namespace fv
