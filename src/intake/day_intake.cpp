#include "intake/day_intake.hpp"

#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_files.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

namespace fv {

void SplitDay(RunState& state)
{
    state.DaySplit = false;
    SplitDayText(state.BaseFolder, state.ReportNames, state.ScheduleLines);
    state.DaySplit = true;
    state.settings.RelimitPending = true;
}

Catalogue ListDay(RunState& state)
{
    const std::string base = state.BaseFolder;
    std::uint16_t eMax = state.settings.EMax;
    return BuildCatalogue(state.ReportNames, state.settings.ReportKinds, state.settings.TrackLetters,
                          state.settings.RelimitPending,
                          [&](const std::string& name) { LimitPerformances(base, name, eMax); });
}

Catalogue TakeInDay(RunState& state)
{
    if (FileExists(state.Path(kRaceDataFile)))
        DecodeRaceData(state.BaseFolder, state.UserID, [&state](const std::string& date) { state.RaceDate = date; });
    if (!FileExists(state.Path(kDayText)))
        return {};
    SplitDay(state);
    return ListDay(state);
}

}  // namespace fv
