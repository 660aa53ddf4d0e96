#include "app/program.hpp"

#include "app/hand_over.hpp"
#include "app/splash.hpp"
#include "app/windows.hpp"
#include "browser/window/forms/main_form.hpp"
#include "platform/core/files.hpp"
#include "platform/core/instance_door.hpp"
#include "platform/core/stop_request.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "state/run_state.hpp"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace fv {

namespace {

int g_closeSignal[2] = {-1, -1};

void OnTerminate(int)
{
    NoteStopRequest();
    SendMessagesToStandardError();
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_closeSignal[1], &byte, 1);
}

// A request to end the session (SIGTERM, SIGINT, SIGHUP) closes the main window
// the normal way, so that shut-down runs and nothing is lost. The request is
// caught from the very start and acted on once the message loop runs.
void CatchStopRequests()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_closeSignal) != 0)
        return;
    OnStopSignals(OnTerminate, false);
}

void CloseOnStopRequest(TMainForm& form)
{
    if (g_closeSignal[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(g_closeSignal[0], QSocketNotifier::Read, &form);
    QObject::connect(notifier, &QSocketNotifier::activated, &form, [&form, notifier] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(g_closeSignal[0], &byte, 1);
        notifier->setEnabled(false);
        // Nobody may be there to answer a dialog: the open ones are
        // cancelled, and the window closes once their handlers are done.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            if (QApplication::activeModalWidget() == modal)
                break;
        }
        QMetaObject::invokeMethod(&form, [&form] { form.close(); }, Qt::QueuedConnection);
    });
}

}  // namespace

WindowStart BeginWindowStart(const std::string& dayFile)
{
    WindowStart start;
    // With a day file, a running copy is asked to open it at once.
    start.lock = LockFolderTree(dayFile.empty() ? kInstanceLockWaitMs : 0);
    if (start.lock.state == TreeLock::State::HeldByAnother && !dayFile.empty()) {
        switch (HandOverDayFile(start.lock.folders.base, kInstanceLockWaitMs, dayFile)) {
        case HandOver::Taken:
            start.outcome = WindowStart::Outcome::HandedOver;
            return start;
        case HandOver::LockTaken:
            start.lock.state = TreeLock::State::Held;
            break;
        case HandOver::NoLock:
            start.lock.state = TreeLock::State::Unlockable;
            break;
        case HandOver::Refused:
            break;
        }
    }
    // No lock to be had: the window runs rather than refuse to start, and
    // start-up tells what is wrong with the tree.
    if (start.lock.state == TreeLock::State::HeldByAnother)
        start.outcome = WindowStart::Outcome::Refused;
    return start;
}

int RunFurlview(QApplication& app, const std::string& dayFile)
{
    return RunFurlview(app, BeginWindowStart(dayFile), dayFile);
}

int RunFurlview(QApplication& app, const WindowStart& start, const std::string& dayFile)
{
    if (start.outcome == WindowStart::Outcome::HandedOver)
        return 0;
    if (start.outcome == WindowStart::Outcome::Refused) {
        ShowMessage(nullptr, kOneInstanceMessage);
        return 1;
    }
    // Only the copy that holds the tree has its door.
    std::optional<InstanceDoor> door = start.lock.state == TreeLock::State::Held
                                           ? InstanceDoor::Open(start.lock.folders.base, kInstanceLockName)
                                           : std::nullopt;

    CatchStopRequests();
    LetOversizeWritesFail();
    TSplash splash;
    splash.show();
    splash.repaint();
    app.processEvents();

    RunState state;
    state.FirstStart = start.lock.firstStart;
    CupsPrinterList printers;
    ProgramWindows windows = MakeWindows(state, printers);
    // Before start-up, whose messages may wait in a box for the user.
    CloseOnStopRequest(*windows.main);
    if (door)
        OpenHandedOverFiles(*door, *windows.main);
    StartRun(state, windows, splash);

    splash.hide();
    windows.main->show();
    if (!dayFile.empty()) {
        TMainForm* form = windows.main.get();
        // The window has just come up in front: the file opens in it.
        QTimer::singleShot(0, form, [form, dayFile] { form->OpenDayFileFromOutside(dayFile, false); });
    }
    int status = app.exec();
    // A close asked for by a signal whose shut-down had something to say:
    // the message went to standard error, and the exit status tells.
    if (status == 0 && MessagesSentToStandardError() > 0)
        status = 1;
    return status;
}

}  // namespace fv
