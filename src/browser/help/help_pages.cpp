/*
 * Finds the report kind on view by cutting the base folder off the viewed path.
 */
#include "browser/help/help_pages.hpp"

#include "state/report_kinds.hpp"
#include "state/run_state.hpp"

#include <string>
#include <string_view>

namespace fv {

const ReportKind* KindOnView(const RunState& state)
{
    const std::string& view = state.CurrentViewFile;
    // The path must be longer than the folder, so the name looked up is not empty.
    if (view.size() > state.BaseFolder.size() && view.compare(0, state.BaseFolder.size(), state.BaseFolder) == 0)
        return KindOf(std::string_view(view).substr(state.BaseFolder.size()));
    return nullptr;
}

}  // namespace fv
