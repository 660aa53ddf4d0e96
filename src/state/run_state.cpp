#include "state/run_state.hpp"

#include "platform/core/files.hpp"

namespace fv {

std::string RunState::Path(const std::string& name) const
{
    return CaselessPath(BaseFolder, name);
}

}  // namespace fv
