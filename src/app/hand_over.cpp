#include "app/hand_over.hpp"

#include "app/tree_lock.hpp"
#include "browser/window/forms/main_form.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/instance_door.hpp"
#include "platform/core/instance_lock.hpp"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <optional>
#include <thread>

namespace fv {

namespace {
// How long a second start waits for the running copy to say it took the
// file: it answers as soon as its window takes events, even from start-up.
constexpr int kAnswerWaitMs = 10000;
// How long a knock may take to say which file it hands over.
constexpr int kKnockSilenceMs = 1000;

// Reads the knocks at the door for the main window, one at a time.
class DoorKeeper : public QObject {
public:
    DoorKeeper(InstanceDoor& door, TMainForm& form)
        : QObject(&form),
          door_(door),
          form_(form),
          listening_(new QSocketNotifier(door.fd(), QSocketNotifier::Read, this))
    {
        silence_.setSingleShot(true);
        silence_.setInterval(kKnockSilenceMs);
        connect(&silence_, &QTimer::timeout, this, [this] { EndKnock(); });
        connect(listening_, &QSocketNotifier::activated, this, [this] { LetIn(); });
    }

private:
    void LetIn()
    {
        std::optional<DoorKnock> knock = door_.Accept();
        if (!knock)
            return;
        // A question or message is up, or a file handed over waits: this
        // one is sent away at once (closed unanswered).
        if (QApplication::activeModalWidget() || form_.DayFileFromOutsideWaiting())
            return;
        knock_ = std::move(knock);
        listening_->setEnabled(false);
        reading_ = new QSocketNotifier(knock_->fd(), QSocketNotifier::Read, this);
        connect(reading_, &QSocketNotifier::activated, this, [this] { Read(); });
        silence_.start();
        Read();
    }

    void Read()
    {
        if (!knock_)
            return;
        switch (knock_->ReadArrived()) {
        case DoorKnock::Message::Incomplete:
            return;
        case DoorKnock::Message::Refused:
            EndKnock();
            return;
        case DoorKnock::Message::Complete: {
            knock_->Answer();
            const std::string file = knock_->File();
            EndKnock();
            // Knocks that come while the file is asked about are sent away.
            form_.OpenDayFileFromOutside(file);
            return;
        }
        }
    }

    // The knock being read is closed; the door lets the next one in.
    void EndKnock()
    {
        silence_.stop();
        if (reading_) {
            reading_->setEnabled(false);
            reading_->deleteLater();
            reading_ = nullptr;
        }
        knock_.reset();
        listening_->setEnabled(true);
    }

    InstanceDoor& door_;
    TMainForm& form_;
    QSocketNotifier* listening_;
    QSocketNotifier* reading_ = nullptr;
    std::optional<DoorKnock> knock_;
    QTimer silence_;
};

}  // namespace

HandOver HandOverDayFile(const std::string& baseFolder, int waitMs, const std::string& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (HandOverToRunningCopy(baseFolder, kInstanceLockName, file, kAnswerWaitMs))
            return HandOver::Taken;
        try {
            if (AcquireInstanceLock(baseFolder, kInstanceLockName, 0))
                return HandOver::LockTaken;
        } catch (const FileError&) {
            return HandOver::NoLock;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return HandOver::Refused;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void OpenHandedOverFiles(InstanceDoor& door, TMainForm& form)
{
    new DoorKeeper(door, form);
}

}  // namespace fv
