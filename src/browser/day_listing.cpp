/*
 * Gathers the names, kinds, letters and flags held in the run state for BuildCatalogue, with a
 * callback that cuts one named report to EMax performance lines.
 */
#include "browser/day_listing.hpp"

#include "intake/performance_limiter.hpp"
#include "state/run_state.hpp"

namespace fv {

Catalogue ListDay(RunState& state)
{
    const std::string base = state.BaseFolder;
    std::uint16_t eMax = state.settings.EMax;
    return BuildCatalogue(state.ReportNames, state.settings.ReportKinds, state.settings.TrackLetters,
                          state.settings.RelimitPending,
                          [&](const std::string& name) { LimitPerformances(base, name, eMax); });
}

}  // namespace fv
