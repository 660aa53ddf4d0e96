/*
 * Passes the text of the selected list row to the editor as a file name under the base folder, and
 * reloads the viewer only when the editor reports a rewrite.
 */
#include "browser/editor/forms/editor_controller.hpp"

#include "browser/editor/forms/edit_form.hpp"
#include "browser/list/forms/report_list.hpp"
#include "platform/widgets/text_view.hpp"
#include "state/run_state.hpp"

#include <stdexcept>
#include <string>

namespace fv {

EditorController::EditorController(RunState& state, TEditForm* editor, ReportList& list, ReportView& viewer,
                                   QWidget& window, WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), editor_(editor), list_(list), viewer_(viewer),
      edit_(Command("MenuEdit", "&ScratchX", DuringJobs::Wait, [this] { MenuEditClick(); }))
{
}

void EditorController::MenuEditClick()
{
    const int row = list_.selectedRow();
    // A negative row means no selection; it becomes an empty name, so both cases meet the same
    // refusal.
    const std::string name = row < 0 ? std::string() : list_.itemText(row);
    if (name.empty())
        throw std::runtime_error("No report is selected: choose a report in the list to edit it.");
    // Without an editor, or after a cancelled edit, viewer and focus stay as they are.
    if (!editor_ || !editor_->EditReport(state_.BaseFolder, name))
        return;
    viewer_.ShowFile(state_.Path(name));
    list_.setFocus();
}

}  // namespace fv
