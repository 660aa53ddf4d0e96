#pragma once
// Long work of a window, shown and stoppable. The work keeps running on the
// window's own thread and lets the event loop run between its steps, so the
// windows repaint, the viewer scrolls and Cancel can be clicked; once a burst
// of work has lasted about half a second a small progress window shows what
// is being done ("Composing sheet 812 of 2,336"), a bar and Cancel.
#include "platform/core/progress.hpp"

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fv {

// How soon progress shows and how often long work lets the event loop run.
struct ProgressTiming {
    std::chrono::milliseconds showAfter{500};
    std::chrono::milliseconds turnEvery{15};
};
// Test seam: sets the timing; nothing restores the default but another call.
void SetProgressTiming(ProgressTiming timing);

// When a burst of work is due to show itself and to let the event loop run.
class ProgressPacer {
public:
    using Clock = std::chrono::steady_clock;
    // A burst begins now, unless one is under way.
    void Start();
    // The burst is over.
    void Stop() { running_ = false; }
    // Whether the event loop is due a turn; when it is, the next turn is
    // counted from now.
    bool TurnDue();
    // Whether the burst has lasted long enough to be shown.
    bool ShowDue() const;

private:
    bool running_ = false;
    Clock::time_point started_;
    Clock::time_point nextTurn_;
};

// The progress of work started from a window. Its progress window opens over
// the window (or over the modal dialog the work runs in), never modal itself,
// so the window stays usable; Cancel, the progress window's close button or
// Escape ask the work to stop at its next step that may stop.
class WorkProgress final : public Progress {
public:
    explicit WorkProgress(QWidget* window);
    ~WorkProgress() override;
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    void Begin(const ProgressStage& stage) override;
    void Advance(std::uint64_t done) override;
    void Pause() override;

    // What Cancel does: the work stops at its next step that may stop.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

private:
    class Window;
    void Turn();
    void Show();
    void Hide();

    QWidget* window_;
    ProgressPacer pacer_;
    ProgressStage stage_;
    std::uint64_t done_ = 0;
    bool cancelled_ = false;
    std::unique_ptr<Window> shown_;
};

// A short wait of the window's own thread (a report's file still being made):
// the window repaints between its steps and takes no input meanwhile; nothing
// is shown and it never stops.
class WaitingTurns final : public Progress {
public:
    WaitingTurns() { pacer_.Start(); }
    void Begin(const ProgressStage&) override {}
    void Advance(std::uint64_t done) override;
    void Pause() override {}

private:
    ProgressPacer pacer_;
};

// Controls and commands disabled for a while, each enabled again as it was
// when this goes (one that is gone by then is left alone).
class DisabledMeanwhile {
public:
    DisabledMeanwhile(const std::vector<QWidget*>& controls, const std::vector<QAction*>& commands);
    ~DisabledMeanwhile();
    DisabledMeanwhile(const DisabledMeanwhile&) = delete;
    DisabledMeanwhile& operator=(const DisabledMeanwhile&) = delete;

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> controls_;
    std::vector<std::pair<QPointer<QAction>, bool>> commands_;
};

// The long commands of a window, one at a time. While one runs, the controls
// and commands that would disturb it are disabled (and enabled again as they
// were), its progress shows once it lasts, and Cancel or closing the window
// stops it.
class WindowJobs {
public:
    explicit WindowJobs(QWidget* window);
    ~WindowJobs();
    WindowJobs(const WindowJobs&) = delete;
    WindowJobs& operator=(const WindowJobs&) = delete;

    // Controls and commands that wait while a job runs.
    void Disable(QWidget* control) { controls_.push_back(control); }
    void Disable(QAction* command) { commands_.push_back(command); }

    // Runs the command as a job. A cancelled job ends quietly; any other
    // error goes on to the caller once the controls are enabled again.
    void Run(const std::function<void(Progress&)>& command);
    // What every job does before its command, with the job's progress (the
    // window: wait for the day's report files still being made).
    void SetBeforeEachJob(std::function<void(Progress&)> step) { beforeEach_ = std::move(step); }

    // For the window's close: true when it may close now. While a job runs
    // the user is asked whether to stop it (when nobody may be there to
    // answer, it is stopped); then the window closes once the job has ended.
    bool MayClose();

private:
    QWidget* window_;
    std::vector<QWidget*> controls_;
    std::vector<QAction*> commands_;
    WorkProgress* running_ = nullptr;
    bool closeWhenDone_ = false;
    std::function<void(Progress&)> beforeEach_;
};

}  // namespace fv
