#include "intake/day_intake.hpp"

#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_split.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

namespace fv {

namespace {
RunState::ListingLimit ListingLimitOf(const Settings& settings)
{
    return {settings.ReportKinds, settings.TrackLetters, settings.EMax};
}
}  // namespace

void SplitDay(RunState& state, Progress& progress)
{
    state.DaySplit = false;
    state.TextCut.reset();
    state.LimitedBySplit.reset();
    // The listing after the split cuts every E report it shows: the split
    // writes those plain files cut already.
    const RunState::ListingLimit limit = ListingLimitOf(state.settings);
    CatalogueChoice choice(limit.reportKinds, limit.trackLetters);
    const PlainLimit plainLimit = [&](const std::string& name) {
        const ReportKind* kind = choice.Keep(name);
        return kind && kind->limited ? static_cast<int>(limit.eMax) : 0;
    };
    auto cut = std::make_shared<DayTextCut>();
    SplitDayText(state.BaseFolder, state.ReportNames, state.ScheduleLines, plainLimit, cut.get(), progress);
    state.TextCut = std::move(cut);
    state.LimitedBySplit = limit;
    state.DaySplit = true;
    state.settings.RelimitPending = true;
}

void MergeDay(const RunState& state)
{
    MergeDayText(state.BaseFolder, state.ReportNames, state.TextCut.get());
}

Catalogue ListDay(RunState& state, Progress& progress)
{
    const std::string base = state.BaseFolder;
    std::uint16_t eMax = state.settings.EMax;
    progress.Begin({"Listing", 0, false});
    // Cut by the split for this very listing, the E reports need no second cut.
    bool relimit = state.settings.RelimitPending;
    if (state.LimitedBySplit) {
        relimit = relimit && *state.LimitedBySplit != ListingLimitOf(state.settings);
        state.LimitedBySplit.reset();
    }
    std::uint64_t limited = 0;
    Catalogue listing = BuildCatalogue(state.ReportNames, state.settings.ReportKinds, state.settings.TrackLetters,
                                       relimit, [&](const std::string& name) {
                                           LimitPerformances(base, name, eMax);
                                           progress.Advance(++limited);
                                       });
    // Told once more when the list is laid out, also when no report needed a cut.
    progress.Advance(limited);
    return listing;
}

Catalogue TakeInDay(RunState& state, Progress& progress)
{
    if (FileExists(state.Path(kRaceDataFile))) {
        // A cancelled decoding leaves the day as it was, its race date too.
        const std::string dayBefore = state.RaceDate;
        try {
            DecodeRaceData(
                state.BaseFolder, state.UserID, [&state](const std::string& date) { state.RaceDate = date; },
                progress);
        } catch (const WorkCancelled&) {
            state.RaceDate = dayBefore;
            throw;
        }
    }
    if (!FileExists(state.Path(kDayText)))
        return {};
    SplitDay(state, progress);
    return ListDay(state, progress);
}

}  // namespace fv
