#pragma once
// The "?" menu and the desktop shortcut. Opening the menu shows the "@" page
// when one is there; the menu offers the help page of each kind the kinds'
// table puts in it, "Help for the Report on View" (F1: the page of the kind
// on view, or the menu opened when no report is on view), "Make Desktop
// Shortcut" (as a press on the empty box below the check buttons does) and
// the About box. A help page becomes the file on view. All of it stays open
// while a job runs.
#include "platform/widgets/window_controller.hpp"

#include <functional>
#include <string>

class QMenu;
class QMenuBar;

namespace fv {

struct ReportKind;
struct RunState;
class PressBox;

class HelpController : public WindowController {
    Q_OBJECT
public:
    // The main window's controls of the help.
    struct Controls {
        QMenuBar* menuBar = nullptr;     // where the window places the menu
        PressBox* shortcutBox = nullptr;  // a press makes the desktop shortcut again
    };

    // showInViewer shows a file under the base folder as the window's view.
    HelpController(RunState& state, Controls controls, std::function<void(const std::string& name)> showInViewer,
                   QWidget& window, WindowJobs& jobs);

    // The "?" menu, for the menu bar.
    QMenu* Menu() const { return menu_; }

private:
    void WTFClick();
    // A help page of the "?" menu: the page of a report kind.
    void WTFClickKind(const ReportKind& kind);
    void HelpForViewClick();
    void ListBox1MouseDown();
    void AboutMenuClick();

    RunState& state_;
    Controls controls_;
    std::function<void(const std::string& name)> showInViewer_;
    QMenu* menu_;
};

}  // namespace fv
