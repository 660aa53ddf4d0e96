#include "intake/day_intake.hpp"

#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <filesystem>
#include <memory>
#include <utility>

namespace fv {

namespace {

ListingLimit ListingLimitOf(const Settings& settings)
{
    return {settings.ReportKinds, settings.TrackLetters, settings.EMax};
}

// How the split cuts the plain files of the E reports the listing under
// `limit` shows. The choice reads the settings it was made from: both live
// as long as the split's helpers, which may outlast the caller.
PlainLimit PlainLimitOf(const ListingLimit& limit)
{
    auto kept = std::make_shared<const ListingLimit>(limit);
    auto choice = std::make_shared<CatalogueChoice>(kept->reportKinds, kept->trackLetters);
    return [kept, choice](const std::string& name) {
        const ReportKind* kind = choice->Keep(name);
        return kind && kind->limited ? static_cast<int>(kept->eMax) : 0;
    };
}

// Cuts the day's text into `day`: its names, its schedule, the split's notes;
// day.Split once every report file is made. With `making` the files are
// left to the split's helpers (day.Making) once the names are known.
void SplitInto(const RunState& state, Day& day, Progress& progress, FilesMade made = FilesMade::Before)
{
    day.Split = false;
    day.Making.reset();
    day.TextCut.reset();
    day.LimitedBySplit.reset();
    // The listing after the split cuts every E report it shows: the split
    // writes those plain files cut already.
    const ListingLimit limit = ListingLimitOf(state.settings);
    const PlainLimit plainLimit = PlainLimitOf(limit);
    if (made == FilesMade::After) {
        day.Making = StartSplitDayText(state.BaseFolder, day.ReportNames, day.ScheduleLines, plainLimit, progress);
        day.LimitedBySplit = limit;
        return;
    }
    auto cut = std::make_shared<DayTextCut>();
    SplitDayText(state.BaseFolder, day.ReportNames, day.ScheduleLines, plainLimit, cut.get(), progress);
    day.TextCut = std::move(cut);
    day.LimitedBySplit = limit;
    day.Split = true;
}

// The list of `day` under the run state's settings.
Catalogue ListOf(const RunState& state, Day& day, bool relimitPending, Progress& progress)
{
    const std::string base = state.BaseFolder;
    const Settings& settings = state.settings;
    const std::uint16_t eMax = settings.EMax;
    progress.Begin({"Listing", 0, false});
    // Cut by the split for this very listing, the E reports need no second cut.
    bool relimit = relimitPending;
    if (day.LimitedBySplit) {
        relimit = relimit && *day.LimitedBySplit != ListingLimitOf(settings);
        day.LimitedBySplit.reset();
    }
    std::uint64_t limited = 0;
    Catalogue listing = BuildCatalogue(day.ReportNames, settings.ReportKinds, settings.TrackLetters, relimit,
                                       [&](const std::string& name) {
                                           LimitPerformances(base, name, eMax);
                                           progress.Advance(++limited);
                                       });
    // Told once more when the list is laid out, also when no report needed a cut.
    progress.Advance(limited);
    return listing;
}

}  // namespace

Catalogue TakeInDay(const RunState& state, Day& day, Progress& progress, FilesMade made)
{
    if (FileExists(state.Path(kRaceDataFile))) {
        // A cancelled decoding leaves the day's text as it was, and no race date.
        try {
            DecodeRaceData(
                state.BaseFolder, state.UserID, [&day](const std::string& date) { day.RaceDate = date; }, progress);
        } catch (const WorkCancelled&) {
            day.RaceDate.clear();
            throw;
        }
    }
    return TakeInDayText(state, day, progress, made);
}

Catalogue TakeInDayText(const RunState& state, Day& day, Progress& progress, FilesMade made)
{
    if (!FileExists(state.Path(kDayText)))
        return {};
    if (made == FilesMade::Never) {
        day.Uncut = true;
        return {};
    }
    SplitInto(state, day, progress, made);
    // A day just split has its E reports cut for the listing that follows.
    return ListOf(state, day, true, progress);
}

void MakeReportFilesFrom(const RunState& state, const std::string& text)
{
    // The report files as the day was kept, edits and all.
    SplitKeptText(state.BaseFolder, text, PlainLimitOf(ListingLimitOf(state.settings)));
    // The twins are never edited: they hold the reports as the day's text
    // had them, and are made again from it, beside, then moved into place.
    const std::string beside = TemporaryNameFor(state.Path("twins")) + "/";
    struct Beside {
        std::string folder;
        ~Beside()
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{beside};
    MakeFolderIfMissing(beside);
    SplitKeptText(beside, state.Path(kDayText), {});
    for (const std::string& name : state.day.ReportNames) {
        const std::string twin = CaselessPath(beside, TwinName(name));
        if (FileExists(twin))
            RenameFile(twin, state.Path(TwinName(name)));
    }
}

Catalogue TakeInDay(RunState& state, Progress& progress, FilesMade made)
{
    Day day;
    try {
        Catalogue listing = TakeInDay(state, day, progress, made);
        state.TakeDay(std::move(day));
        return listing;
    } catch (const WorkCancelled&) {
        throw;  // the day's text stays as it was, and so does the day on view
    } catch (...) {
        state.TakeDay(std::move(day));
        throw;
    }
}

void SplitDay(RunState& state, Progress& progress)
{
    Day day;
    day.RaceDate = state.day.RaceDate;
    try {
        SplitInto(state, day, progress);
    } catch (...) {
        state.TakeDay(std::move(day));
        throw;
    }
    state.TakeDay(std::move(day));
}

namespace {

// The day whose files were being made, once they all stand: split.
void TakeSplitDone(Day& day)
{
    day.TextCut = std::make_shared<DayTextCut>(day.Making->Cut());
    day.ReportNames = day.Making->ListedNames();
    day.Making.reset();
    day.Split = true;
}

}  // namespace

void AwaitReportFiles(RunState& state, const std::vector<std::string>* names, Progress& progress)
{
    const std::shared_ptr<ReportFiles> making = state.day.Making;
    if (!making)
        return;
    if (!making->Stand(names)) {
        progress.Begin({"Splitting {done} of {total} reports", making->Markers()});
        making->Wait(names, progress);
        progress.Pause();
    }
    if (making->Done() && state.day.Making == making && making->Stand(nullptr))
        TakeSplitDone(state.day);
}

bool ReportFilesStand(RunState& state, const std::vector<std::string>& names, Progress& progress)
{
    try {
        AwaitReportFiles(state, &names, progress);
        return true;
    } catch (const WorkCancelled&) {
        throw;
    } catch (...) {
        return false;
    }
}

bool TakeSplitEnd(RunState& state)
{
    const std::shared_ptr<ReportFiles> making = state.day.Making;
    if (!making || !making->Done())
        return false;
    try {
        AwaitReportFiles(state, nullptr, NoProgress());
    } catch (...) {
        // A split that failed leaves a day of no report, not split: only its
        // text, as it was.
        Day failed;
        failed.RaceDate = state.day.RaceDate;
        failed.ScheduleLines = state.day.ScheduleLines;
        state.TakeDay(std::move(failed));
        throw;
    }
    return true;
}

void MergeDay(const RunState& state)
{
    if (state.day.Uncut) {
        // Never cut: the day's text becomes what a split and this merge
        // would have made of it.
        const std::string text = state.Path(kDayText);
        if (FileExists(text))
            WriteMergedFormOfText(text, text);
        return;
    }
    MergeDayText(state.BaseFolder, state.day.ReportNames, state.day.TextCut.get());
}

Catalogue ListDay(RunState& state, Progress& progress)
{
    return ListOf(state, state.day, state.settings.RelimitPending, progress);
}

}  // namespace fv
