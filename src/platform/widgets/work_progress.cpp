#include "platform/widgets/work_progress.hpp"

#include "platform/widgets/busy_cursor.hpp"
#include "platform/widgets/dialogs.hpp"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace fv {

namespace {

ProgressTiming& Timing()
{
    static ProgressTiming timing;
    return timing;
}

// The bar's steps: a stage's count is scaled to these, whatever its size.
constexpr int kBarSteps = 1000;

}  // namespace

void SetProgressTiming(ProgressTiming timing)
{
    Timing() = timing;
}

void ProgressPacer::Start()
{
    if (running_)
        return;
    running_ = true;
    started_ = Clock::now();
    nextTurn_ = started_ + Timing().turnEvery;
}

bool ProgressPacer::TurnDue()
{
    const Clock::time_point now = Clock::now();
    if (now < nextTurn_)
        return false;
    nextTurn_ = now + Timing().turnEvery;
    return true;
}

bool ProgressPacer::ShowDue() const
{
    return running_ && Clock::now() - started_ >= Timing().showAfter;
}

// The progress window: the stage's text, a bar and Cancel. Closing it is
// Cancel too.
class WorkProgress::Window : public QDialog {
public:
    Window(QWidget* parent, WorkProgress& progress) : QDialog(parent), progress_(progress)
    {
        setObjectName("WorkProgress");
        setWindowTitle("Furlview");
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto* layout = new QVBoxLayout(this);
        text_ = new QLabel(this);
        text_->setObjectName("ProgressText");
        text_->setMinimumWidth(320);
        bar_ = new QProgressBar(this);
        bar_->setObjectName("ProgressBar");
        bar_->setTextVisible(false);
        bar_->setAccessibleName("Progress");
        text_->setAccessibleDescription("What is under way");
        cancel_ = new QPushButton("Cancel", this);
        cancel_->setToolTip("Cancel (Esc)");
        cancel_->setObjectName("ProgressCancel");
        cancel_->setAutoDefault(false);
        connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
        layout->addWidget(text_);
        layout->addWidget(bar_);
        layout->addWidget(cancel_, 0, Qt::AlignRight);
        // The progress window never takes the focus, so that the keyboard
        // stays where it was: Escape in the window the work runs over is
        // Cancel as well.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if (!shortcut && event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !widget ||
            !parentWidget() || widget->window() != parentWidget()->window())
            return false;
        // Taken as a key, not as a shortcut of that window (the find bar's
        // Escape), and then as Cancel.
        event->accept();
        if (!shortcut && cancel_->isEnabled())
            reject();
        return true;
    }

    void Show(const ProgressStage& stage, std::uint64_t done)
    {
        text_->setText(QString::fromStdString(StageText(stage, done)));
        if (stage.total == 0) {
            bar_->setRange(0, 0);  // going on, how far not known
        } else {
            bar_->setRange(0, kBarSteps);
            const std::uint64_t shown = done < stage.total ? done : stage.total;
            bar_->setValue(static_cast<int>(shown * kBarSteps / stage.total));
        }
        // A stage that runs to its end once begun cannot be stopped.
        cancel_->setEnabled(stage.mayStop && !progress_.Cancelled());
    }

    void reject() override { progress_.Cancel(); }

private:
    WorkProgress& progress_;
    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    BusyCursor busy_{Qt::BusyCursor};
};

WorkProgress::WorkProgress(QWidget* window) : window_(window) {}

WorkProgress::~WorkProgress()
{
    Hide();
}

// The stage shows from its first step on, with the count it has reached.
void WorkProgress::Begin(const ProgressStage& stage)
{
    pacer_.Start();
    stage_ = stage;
    done_ = 0;
    if (cancelled_ && stage_.mayStop)
        throw WorkCancelled();
}

void WorkProgress::Advance(std::uint64_t done)
{
    done_ = done;
    if (pacer_.TurnDue())
        Turn();
    if (cancelled_ && stage_.mayStop)
        throw WorkCancelled();
}

void WorkProgress::Pause()
{
    Hide();
    pacer_.Stop();
}

// The event loop runs once: the windows repaint, scroll and take clicks
// (Cancel among them).
void WorkProgress::Turn()
{
    if (!shown_ && pacer_.ShowDue())
        Show();
    if (shown_)
        shown_->Show(stage_, done_);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WorkProgress::Show()
{
    // Over the modal dialog the work runs in, if any: a window outside it
    // would take no click.
    QWidget* modal = QApplication::activeModalWidget();
    shown_ = std::make_unique<Window>(modal ? modal : window_, *this);
    shown_->Show(stage_, done_);
    shown_->show();
}

void WorkProgress::Hide()
{
    if (!shown_)
        return;
    // A window manager may give the progress window the keyboard although
    // it asks for none; then its going would leave the keyboard with no
    // window at all. It goes back to the window the work ran over.
    QPointer<QWidget> over = shown_->parentWidget();
    const bool hadKeyboard = shown_->isActiveWindow();
    shown_.reset();
    if (hadKeyboard && over)
        over->window()->activateWindow();
}

void WaitingTurns::Advance(std::uint64_t)
{
    if (!pacer_.TurnDue())
        return;
    // Nothing the user does is taken meanwhile: the wait is short, and a
    // click would only start another one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WindowJobs::WindowJobs(QWidget* window) : window_(window) {}

WindowJobs::~WindowJobs() = default;

DisabledMeanwhile::DisabledMeanwhile(const std::vector<QWidget*>& controls, const std::vector<QAction*>& commands)
{
    for (QWidget* control : controls) {
        controls_.emplace_back(control, control->isEnabled());
        control->setEnabled(false);
    }
    for (QAction* command : commands) {
        commands_.emplace_back(command, command->isEnabled());
        command->setEnabled(false);
    }
}

DisabledMeanwhile::~DisabledMeanwhile()
{
    for (auto& [control, enabled] : controls_)
        if (control)
            control->setEnabled(enabled);
    for (auto& [command, enabled] : commands_)
        if (command)
            command->setEnabled(enabled);
}

void WindowJobs::Run(const std::function<void(Progress&)>& command)
{
    // The commands that could start a second job are disabled while one runs.
    if (running_)
        return;
    struct Ending {
        WindowJobs& jobs;
        ~Ending()
        {
            jobs.running_ = nullptr;
            if (jobs.closeWhenDone_) {
                jobs.closeWhenDone_ = false;
                QMetaObject::invokeMethod(
                    jobs.window_, [window = QPointer<QWidget>(jobs.window_)] {
                        if (window)
                            window->close();
                    },
                    Qt::QueuedConnection);
            }
        }
    };
    Ending ending{*this};
    DisabledMeanwhile disabled(controls_, commands_);
    WorkProgress progress(window_);
    running_ = &progress;
    try {
        if (beforeEach_)
            beforeEach_(progress);
        command(progress);
    } catch (const WorkCancelled&) {
        // Stopped by the user: the command has undone its work; nothing to say.
    }
}

bool WindowJobs::MayClose()
{
    if (!running_)
        return true;
    if (!closeWhenDone_) {
        if (!AskYesNo(window_, {"A job is still running. Stop it and close Furlview?", {}, false, true}))
            return false;
        closeWhenDone_ = true;
    }
    running_->Cancel();
    return false;
}

}  // namespace fv
