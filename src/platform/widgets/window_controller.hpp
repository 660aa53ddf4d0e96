#pragma once
// The one shape of a window's feature controllers. A controller makes and
// owns its feature's commands (each a QAction named by its objectName, which
// the window places in its menus), answers them and the controls the window
// hands it with handlers of its own, each run through the event guard, and
// runs its long work as one of the window's jobs. It names, as it makes them,
// the commands and controls that wait while a job runs (a second job would
// share the work files; a dialog or a new day would pull the reports from
// under the job), and the job runner disables exactly those.
#include "platform/widgets/event_guard.hpp"
#include "platform/widgets/work_progress.hpp"

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class QWidget;

namespace fv {

class WindowController : public QObject {
    Q_OBJECT
public:
    // A controller of `window`, whose jobs `jobs` runs; the window owns it.
    WindowController(QWidget& window, WindowJobs& jobs);
    ~WindowController() override;

protected:
    // Whether a command or control stays open while a job runs, or waits.
    enum class DuringJobs { Open, Wait };

    // Makes the command `name` (its objectName) with its menu text and
    // shortcut; triggering it runs `handler` through the window's guard.
    template <class Handler>
    QAction* Command(const QString& name, const QString& text, DuringJobs during, Handler handler,
                     const QKeySequence& shortcut = {})
    {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        Answer(action, &QAction::triggered, std::move(handler));
        if (during == DuringJobs::Wait)
            jobs_.Disable(action);
        return action;
    }
    // Runs `handler` through the window's guard at each `signal` of a
    // control (or other sender) the window hands over; the connection goes
    // with the controller.
    template <class Sender, class Signal, class Handler>
    void Answer(Sender* sender, Signal signal, Handler handler)
    {
        ConnectGuarded(sender, signal, this, &window_, std::move(handler));
    }
    // A control of the window that waits while a job runs.
    void WaitsDuringJobs(QWidget* control) { jobs_.Disable(control); }
    // Runs the work as one of the window's jobs (with progress and Cancel;
    // see WindowJobs::Run).
    void RunJob(const std::function<void(Progress&)>& work) { jobs_.Run(work); }

    QWidget& window() const { return window_; }

private:
    QWidget& window_;
    WindowJobs& jobs_;
};

}  // namespace fv
