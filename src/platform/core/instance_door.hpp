#pragma once
// The door of the running copy: a local socket beside the single-instance
// lock, through which a second start hands over the race-data file it was
// asked to open instead of starting a second window. Only a process of the
// same user is let in, and a copy only talks to a door of its own user.
#include <optional>
#include <string>

namespace fv {

// The door's socket path for a lock name: the lock file's path + ".door".
std::string InstanceDoorPath(const std::string& lockName);

class InstanceDoor {
public:
    // Opens the door of the copy that holds the lock (a door left by a copy
    // that died is replaced). Nothing when no door can be made here; the
    // program then runs without one.
    static std::optional<InstanceDoor> Open(const std::string& lockName);
    ~InstanceDoor();
    InstanceDoor(InstanceDoor&& other) noexcept;
    InstanceDoor& operator=(InstanceDoor&&) = delete;
    InstanceDoor(const InstanceDoor&) = delete;

    // The listening socket: readable when a second start knocks.
    int fd() const { return fd_; }
    // Takes one knock without blocking for long: the file name handed over,
    // after telling the sender it was taken; nothing for a sender of another
    // user, a message that is not a file name, or no knock at all.
    std::optional<std::string> Take();

private:
    InstanceDoor(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

// A second start: hands `file` (an absolute path) to the running copy's door.
// True once the running copy said it took it; false when there is no door,
// it is not our user's, or no answer came within timeoutMs.
bool HandOverToRunningCopy(const std::string& lockName, const std::string& file, int timeoutMs);

}  // namespace fv
