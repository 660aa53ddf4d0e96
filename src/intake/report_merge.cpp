#include "intake/report_merge.hpp"

#include "intake/report_names.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/file_jobs.hpp"
#include "platform/core/files.hpp"
#include "platform/core/folder_listing.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"
#include "state/report_kinds.hpp"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace fv {

namespace {

// The helpers that delete the report files after a merge, and how many
// reports each job deletes.
constexpr std::size_t kReportDeleters = 3;
constexpr std::size_t kDeletesAtOnce = 16;

// Where the merge puts each report and each run of lines that no report
// file holds: the reports in text order (as places in the report names;
// npos for one the names do not hold), the runs by how many of those stand
// before them.
struct MergePlan {
    std::vector<std::size_t> order;
    std::vector<UnstoredRun> unstored;
};

// The merge plan of the day's text as it stands, read from the text, for the
// report names given: the text's reports found among the names whatever
// their case, and the names the text does not hold put last, in their order,
// so that no report file is left out.
MergePlan ReadMergePlan(const std::string& dayText, const std::vector<std::string>& reportNames)
{
    ReportCut cut(ReadMarkerNames(dayText, NoProgress()));
    LineReader reader(dayText);
    NoFiles none;
    MergePlan plan;
    WalkDayText(reader, cut, none, plan.unstored, NoProgress());

    std::map<std::string, std::size_t> byFolded;
    for (std::size_t i = 0; i < reportNames.size(); ++i)
        byFolded.emplace(CaseFolded(reportNames[i]), i);
    std::vector<bool> placed(reportNames.size());
    const std::vector<std::string> listed = cut.ListedNames();
    for (std::size_t at : cut.MergeOrder()) {
        auto name = byFolded.find(CaseFolded(listed[at]));
        const bool found = name != byFolded.end() && !placed[name->second];
        plan.order.push_back(found ? name->second : std::string::npos);
        if (found)
            placed[name->second] = true;
    }
    for (std::size_t i = 0; i < reportNames.size(); ++i)
        if (!placed[i])
            plan.order.push_back(i);
    return plan;
}

// The split's notes as the merge plan, when they are of the day's text as it
// stands: the same file, unchanged by its stamp, every unstored run holding
// the bytes the split read there, and a place for every report name.
std::optional<MergePlan> PlanFromNotes(const std::string& dayText, const FileStamp& stamp,
                                       const std::vector<std::string>& reportNames, const DayTextCut* cut)
{
    if (!cut || cut->text != stamp || cut->order.size() != reportNames.size())
        return std::nullopt;
    for (std::size_t at : cut->order)
        if (at >= reportNames.size())
            return std::nullopt;
    for (const UnstoredRun& run : cut->unstored)
        if (DigestOf(dayText, run.from, run.to) != run.digest)
            return std::nullopt;
    return MergePlan{cut->order, cut->unstored};
}

// Copies the unstored lines of the day's text into the new one at their
// places, each run read from where it starts.
class UnstoredCopier {
public:
    UnstoredCopier(std::string dayText, std::vector<UnstoredRun> runs) : dayText_(std::move(dayText)), runs_(std::move(runs)) {}
    // Writes every run that stands before the stored report `index` (all that
    // are left for npos).
    void CopyBefore(std::size_t index, LineWriter& out)
    {
        for (; next_ < runs_.size() && runs_[next_].after <= index; ++next_) {
            const UnstoredRun& run = runs_[next_];
            LineReader reader(dayText_, run.from);
            bool lineEnds = true;
            while (reader.Offset() < run.to && reader.ReadLinePart(part_, lineEnds, kLinePart)) {
                out.WritePart(part_);
                if (lineEnds)
                    out.EndLine();
            }
        }
    }

private:
    std::string dayText_;
    std::vector<UnstoredRun> runs_;
    std::size_t next_ = 0;
    std::string part_;
};

// A report file of the base folder as the merge reads it: the entry of
// exactly that name (as the split made it), else one that matches it without
// regard to case; `path` gets the path looked at. None when no regular file
// is there.
std::optional<InFile> OpenReportFile(const std::string& baseFolder, const std::string& name, std::string& path)
{
    path = baseFolder + name;
    if (std::optional<InFile> file = InFile::IfRegular(path))
        return file;
    path = CaselessPath(baseFolder, name);
    if (path == baseFolder + name)
        return std::nullopt;
    return InFile::IfRegular(path);
}

// Deletes a report file of the base folder, found as OpenReportFile finds
// it; one that is not there is an error unless it may be missing.
void DeleteReportFile(const std::string& baseFolder, const std::string& name, bool mayBeMissing)
{
    if (DeleteFileIfThere(baseFolder + name))
        return;
    const std::string path = CaselessPath(baseFolder, name);
    if (path != baseFolder + name && DeleteFileIfThere(path))
        return;
    if (!mayBeMissing)
        throw FileError("delete", path, ENOENT);
}

// A report file the merge copied, and the other file of its pair: both go
// once the new day's text stands.
struct CopiedReport {
    std::string source;     // the file copied
    std::string otherName;  // the other file of its pair
    bool otherMayBeMissing;
};

// Writes the day's text rebuilt from the report files onto `out` (for E
// reports the twin, which holds the whole report) in the plan's order, with
// the lines that no report file holds taken from the old day's text at their
// places. Returns the files each copied report leaves behind; nothing is
// deleted here.
std::vector<CopiedReport> WriteMergedDay(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                                         const std::string& dayText, MergePlan plan, LineWriter& out)
{
    // `gone` holds every file that counts as deleted from the moment its
    // report was copied, so a name listed twice (or in another case) is
    // copied once, at its first place. Files are told apart by their names
    // without regard to case.
    std::vector<CopiedReport> copied;
    std::set<std::string> gone;

    // The lines that no report file holds (a marker whose name cannot name
    // files, a report issued again before its last issue, names past the
    // 1024th) come back from the old day's text at their places.
    UnstoredCopier unstored(dayText, std::move(plan.unstored));
    for (std::size_t place = 0; place < plan.order.size(); ++place) {
        unstored.CopyBefore(place, out);
        if (plan.order[place] == std::string::npos)
            continue;
        const std::string& name = reportNames[plan.order[place]];
        if (!IsUsableReportName(name))
            continue;
        const bool fullFromTwin = MergedFromTwin(name);
        std::string sourceName = fullFromTwin ? TwinName(name) : name;
        std::string otherName = fullFromTwin ? name : TwinName(name);
        if (gone.count(CaseFolded(sourceName)))
            continue;
        // A report whose file went missing during the run comes back from the
        // other file of its pair (for an E report the shortened one).
        std::string source;
        std::optional<InFile> file = OpenReportFile(baseFolder, sourceName, source);
        const bool fromOther = !file;
        if (fromOther) {
            if (gone.count(CaseFolded(otherName)))
                continue;
            std::optional<InFile> otherFile = OpenReportFile(baseFolder, otherName, source);
            if (!otherFile)
                continue;
            file.emplace(std::move(*otherFile));
            std::swap(sourceName, otherName);
        }
        LineReader reader(std::move(*file));
        CopyLines(reader, out);
        gone.insert(CaseFolded(sourceName));
        gone.insert(CaseFolded(otherName));
        copied.push_back({source, otherName, fromOther});
    }
    unstored.CopyBefore(std::string::npos, out);
    return copied;
}

// The merge plan for the day's text as it stands: the split's notes when
// they hold for it, else read from it.
MergePlan PlanFor(const std::string& dayText, const std::vector<std::string>& reportNames, const DayTextCut* cut)
{
    if (std::optional<MergePlan> noted = PlanFromNotes(dayText, StampOf(dayText), reportNames, cut))
        return std::move(*noted);
    return ReadMergePlan(dayText, reportNames);
}

}  // namespace

void WriteMergedDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                        const std::string& path, const DayTextCut* cut, OutFile::Replace mode)
{
    const std::string dayText = CaselessPath(baseFolder, kDayText);
    LineWriter out(path, mode);
    WriteMergedDay(baseFolder, reportNames, dayText, PlanFor(dayText, reportNames, cut), out);
    out.Commit();
}

void DeleteReportFiles(const std::string& baseFolder, const std::vector<std::string>& reportNames)
{
    FileJobs deleters(kReportDeleters, 0);
    for (std::size_t from = 0; from < reportNames.size(); from += kDeletesAtOnce) {
        const std::size_t to = std::min(reportNames.size(), from + kDeletesAtOnce);
        deleters.Add([&, from, to] {
            for (std::size_t i = from; i < to; ++i) {
                if (!IsUsableReportName(reportNames[i]))
                    continue;
                DeleteReportFile(baseFolder, reportNames[i], true);
                DeleteReportFile(baseFolder, TwinName(reportNames[i]), true);
            }
        }, 0);
    }
    deleters.Finish();
}

void WriteMergedFormOfText(const std::string& dayText, const std::string& path, OutFile::Replace mode)
{
    LineWriter out(path, mode);
    if (const std::optional<std::uint64_t> first = FirstMarkerOffset(dayText)) {
        LineReader reader(dayText, *first);
        CopyLines(reader, out);
    }
    out.Commit();
}

void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames)
{
    MergeDayText(baseFolder, reportNames, nullptr);
}

void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames, const DayTextCut* cut)
{
    std::string dayText = CaselessPath(baseFolder, kDayText);
    if (!StampOf(dayText).exists)
        return;

    LineWriter out(dayText, OutFile::Replace::Atomically);
    const std::vector<CopiedReport> toDelete =
        WriteMergedDay(baseFolder, reportNames, dayText, PlanFor(dayText, reportNames, cut), out);
    std::optional<InFile> replaced = HoldWhileReplaced(dayText);
    out.Commit();

    // Every report file is deleted that can be, by a few helpers and the
    // merge itself side by side (a run of reports each); the failures are
    // told once, at the end, the first in the reports' order first. The
    // replaced day's text is freed first, by one of the helpers.
    std::vector<std::pair<std::size_t, FileError>> found;
    std::mutex foundLock;
    {
        FileJobs deleters(kReportDeleters, 0);
        deleters.Add([&replaced] { replaced.reset(); }, 0);
        for (std::size_t from = 0; from < toDelete.size(); from += kDeletesAtOnce) {
            const std::size_t to = std::min(toDelete.size(), from + kDeletesAtOnce);
            deleters.Add([&, from, to] {
                for (std::size_t i = from; i < to; ++i) {
                    auto keep = [&](std::size_t order, const FileError& e) {
                        std::lock_guard<std::mutex> lock(foundLock);
                        found.emplace_back(order, e);
                    };
                    try {
                        DeleteFile(toDelete[i].source);
                    } catch (const FileError& e) {
                        keep(2 * i, e);
                    }
                    try {
                        DeleteReportFile(baseFolder, toDelete[i].otherName, toDelete[i].otherMayBeMissing);
                    } catch (const FileError& e) {
                        keep(2 * i + 1, e);
                    }
                }
            }, 0);
        }
        deleters.Finish();
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FileError> failures;
    for (auto& [order, e] : found)
        failures.push_back(std::move(e));
    if (failures.size() == 1)
        throw failures.front();
    if (!failures.empty()) {
        std::string text = failures.front().what();
        text += "\n(" + std::to_string(failures.size() - 1) + " more report files could not be deleted.)";
        throw FileError::WithMessage(text, failures.front().path());
    }
}

}  // namespace fv
