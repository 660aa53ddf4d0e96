#include "intake/day_intake.hpp"

#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_split.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <utility>

namespace fv {

namespace {

ListingLimit ListingLimitOf(const Settings& settings)
{
    return {settings.ReportKinds, settings.TrackLetters, settings.EMax};
}

// Cuts the day's text into `day`: its names, its schedule, the split's notes;
// day.Split once every report file is made.
void SplitInto(const RunState& state, Day& day, Progress& progress)
{
    day.Split = false;
    day.TextCut.reset();
    day.LimitedBySplit.reset();
    // The listing after the split cuts every E report it shows: the split
    // writes those plain files cut already.
    const ListingLimit limit = ListingLimitOf(state.settings);
    CatalogueChoice choice(limit.reportKinds, limit.trackLetters);
    const PlainLimit plainLimit = [&](const std::string& name) {
        const ReportKind* kind = choice.Keep(name);
        return kind && kind->limited ? static_cast<int>(limit.eMax) : 0;
    };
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

Catalogue TakeInDay(const RunState& state, Day& day, Progress& progress)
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
    if (!FileExists(state.Path(kDayText)))
        return {};
    SplitInto(state, day, progress);
    // A day just split has its E reports cut for the listing that follows.
    return ListOf(state, day, true, progress);
}

Catalogue TakeInDay(RunState& state, Progress& progress)
{
    Day day;
    try {
        Catalogue listing = TakeInDay(state, day, progress);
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

void MergeDay(const RunState& state)
{
    MergeDayText(state.BaseFolder, state.day.ReportNames, state.day.TextCut.get());
}

Catalogue ListDay(RunState& state, Progress& progress)
{
    return ListOf(state, state.day, state.settings.RelimitPending, progress);
}

}  // namespace fv
