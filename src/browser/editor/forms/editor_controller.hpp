#pragma once
// "&ScratchX" of the menu bar: the report selected in the list, in the
// scratch editor. Once the editor has rewritten it, the viewer shows the
// rewritten report (the file on view stays what it was) and the list has the
// focus again.
#include "platform/widgets/window_controller.hpp"

namespace fv {

struct RunState;
class ReportList;
class ReportView;
class TEditForm;

class EditorController : public WindowController {
    Q_OBJECT
public:
    EditorController(RunState& state, TEditForm* editor, ReportList& list, ReportView& viewer, QWidget& window,
                     WindowJobs& jobs);

    // "&ScratchX", for the menu bar.
    QAction* EditCommand() const { return edit_; }

private:
    // Without a report selected it throws "No report is selected: ...".
    void MenuEditClick();

    RunState& state_;
    TEditForm* editor_;
    ReportList& list_;
    ReportView& viewer_;
    QAction* edit_;
};

}  // namespace fv
