#include "app/hand_over.hpp"

#include "browser/forms/main_form.hpp"
#include "platform/core/instance_door.hpp"
#include "platform/core/instance_lock.hpp"

#include <QSocketNotifier>

#include <chrono>
#include <thread>

namespace fv {

namespace {
// How long a second start waits for the running copy to say it took the
// file: it answers as soon as its window takes events, even from start-up.
constexpr int kAnswerWaitMs = 10000;
}  // namespace

HandOver HandOverDayFile(const std::string& lockName, int waitMs, const std::string& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (HandOverToRunningCopy(lockName, file, kAnswerWaitMs))
            return HandOver::Taken;
        if (AcquireInstanceLock(lockName, 0))
            return HandOver::LockTaken;
        if (std::chrono::steady_clock::now() >= deadline)
            return HandOver::Refused;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void OpenHandedOverFiles(InstanceDoor& door, TMainForm& form)
{
    auto* notifier = new QSocketNotifier(door.fd(), QSocketNotifier::Read, &form);
    QObject::connect(notifier, &QSocketNotifier::activated, &form, [&door, &form] {
        if (std::optional<std::string> file = door.Take())
            form.OpenDayFileFromOutside(*file);
    });
}

}  // namespace fv
