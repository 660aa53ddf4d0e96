/*
 * Builds the window caption, swaps in a new day and resolves names under the base folder.
 */
#include "state/run_state.hpp"

#include "platform/core/files.hpp"

#include <utility>

namespace fv {

std::string MainCaption(const std::string& programPath)
{
    return programPath + std::string(8, ' ') + "Build :  " + kBuildIdentifier;
}

void RunState::TakeDay(Day taken)
{
    day = std::move(taken);
    // Tests day, not taken, whose Making pointer is null after the move.
    if (day.Split || day.Making)
        settings.RelimitPending = true;
}

std::string RunState::Path(const std::string& name) const
{
    return CaselessPath(BaseFolder, name);
}

}  // namespace fv
