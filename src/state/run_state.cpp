/*
 * Builds the main window's caption and resolves names under BaseFolder, leaving the case-blind
 * matching to CaselessPath.
 */
#include "state/run_state.hpp"

#include "platform/core/files.hpp"

namespace fv {

std::string MainCaption(const std::string& programPath)
{
    return programPath + std::string(8, ' ') + "Build :  " + kBuildIdentifier;
}

std::string RunState::Path(const std::string& name) const
{
    return CaselessPath(BaseFolder, name);
}

}  // namespace fv
