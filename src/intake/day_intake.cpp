/*
 * Runs the intake stages in order: decode the race data into the day's text, split that into
 * report files, list them. The stages pass their results on through RunState and the base folder's
 * files.
 */
#include "intake/day_intake.hpp"

#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_files.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

namespace fv {

void SplitDay(RunState& state, Progress& progress)
{
    state.DaySplit = false;
    SplitDayText(state.BaseFolder, state.ReportNames, state.ScheduleLines, progress);
    // Reached only when the split did not throw, so a failed split leaves DaySplit false.
    state.DaySplit = true;
    // The split has just written the plain files of the E reports whole, so the next listing has
    // to cut them again.
    state.settings.RelimitPending = true;
}

Catalogue ListDay(RunState& state, Progress& progress)
{
    const std::string base = state.BaseFolder;
    std::uint16_t eMax = state.settings.EMax;
    progress.Begin({"Listing", 0, false});
    std::uint64_t limited = 0;
    return BuildCatalogue(state.ReportNames, state.settings.ReportKinds, state.settings.TrackLetters,
                          state.settings.RelimitPending, [&](const std::string& name) {
                              LimitPerformances(base, name, eMax);
                              progress.Advance(++limited);
                          });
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
            // The decoder hands over the new date before it writes the day's text, so a cancel can
            // come after the date has changed.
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
