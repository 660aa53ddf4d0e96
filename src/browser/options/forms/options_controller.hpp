#pragma once
// "&Options" of the menu bar: the options dialog, and on OK the choice
// stored and the report list made again from it as one of the window's jobs.
// The user's marks and selection stay where the same reports are listed
// again; the selected report is shown and the list has the focus.
#include "platform/widgets/window_controller.hpp"

#include <functional>
#include <string>

namespace fv {

struct RunState;
class ReportList;
class TOptionsForm;

class OptionsController : public WindowController {
    Q_OBJECT
public:
    // showInViewer shows a file under the base folder as the window's view.
    OptionsController(RunState& state, TOptionsForm* dialog, ReportList& list,
                      std::function<void(const std::string& name)> showInViewer, QWidget& window, WindowJobs& jobs);

    // "&Options", for the menu bar.
    QAction* OptionsCommand() const { return options_; }

private:
    void OptionsMenuClick();

    RunState& state_;
    TOptionsForm* dialog_;
    ReportList& list_;
    std::function<void(const std::string& name)> showInViewer_;
    QAction* options_;
};

}  // namespace fv
