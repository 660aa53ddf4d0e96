#include "browser/archive/archive.hpp"

#include "intake/day_intake.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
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
void DeleteReportFiles(const RunState& state, Progress& progress)
{
    progress.Begin({"Removing the old reports", state.day.ReportNames.size(), false});
    std::uint64_t removed = 0;
    for (const std::string& name : state.day.ReportNames) {
        progress.Advance(++removed);
        if (!IsUsableReportName(name))
            continue;
        DeleteIfExists(state.Path(name));
        DeleteIfExists(state.Path(TwinName(name)));
    }
}

}  // namespace

bool ValidArchiveName(std::string_view name)
{
    return ArchiveNameFault(name).empty();
}

std::string ArchiveNameFault(std::string_view name)
{
    if (name.size() > kMaxArchiveNameLength)
        return "it has more than " + std::to_string(kMaxArchiveNameLength) + " characters.";
    for (unsigned char c : name) {
        if (c == ' ')
            return "it holds a blank.";
        if (c < 32)
            return "it holds a control character.";
        if (kRefusedCharacters.find(static_cast<char>(c)) != std::string_view::npos)
            return std::string("it holds the character ") + static_cast<char>(c) +
                   " (an archive name holds none of \" * + , / : ; < = > ? \\ |).";
    }
    if (std::count(name.begin(), name.end(), '.') > 1)
        return "it has more than one full stop.";
    const std::size_t stop = name.find('.');
    if (stop == 0)
        return "it begins with a full stop.";
    if (stop != std::string_view::npos && name.size() - (stop + 1) > 3)
        return "it has more than three characters after its full stop.";
    return {};
}

std::string ArchivePath(const std::string& baseFolder, const std::string& name)
{
    return CaselessPath(baseFolder, std::string(kArchiveFolder) + "/" + name);
}

void WriteCheckedReports(const std::string& path, const std::string& baseFolder,
                         const std::vector<ReportRow>& items, Progress& progress)
{
    LineWriter out(path, OutFile::Replace::Atomically);
    const std::vector<std::string> names = CheckedNames(items);
    progress.Begin({"Saving report {done} of {total}", names.size()});
    std::uint64_t saved = 0;
    for (const std::string& name : names) {
        progress.Advance(++saved);
        std::string report = CaselessPath(baseFolder, name);
        if (!FileExists(report))
            continue;
        LineReader in(report);
        CopyLines(in, out);
    }
    out.Commit();
}

void SaveArchive(const std::string& baseFolder, const std::string& name, const std::vector<ReportRow>& items,
                 Progress& progress)
{
    MakeFolderIfMissing(CaselessPath(baseFolder, kArchiveFolder));
    WriteCheckedReports(ArchivePath(baseFolder, name), baseFolder, items, progress);
}

std::optional<Catalogue> LoadArchive(RunState& state, const std::string& name, Progress& progress)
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
        progress.Begin({"Loading " + name, in.Size()});
        CopyLines(in, out, progress);
        out.Commit();
    }
    // From here the day's text is the truth: shut-down must not rebuild it from
    // report files until the new ones are all made.
    state.day.Split = false;
    DeleteReportFiles(state, progress);
    SplitDay(state, progress);
    return ListDay(state, progress);
}

}  // namespace fv
