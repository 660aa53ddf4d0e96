#pragma once
// The door of the running copy: a local socket beside the single-instance
// lock, in the folder tree the lock guards, through which a second start
// hands over the race-data file it was asked to open instead of starting a
// second window. Only a process of the same user is let in, and a copy only
// talks to a door of its own user. Neither side ever waits on the other for
// long: the running copy reads a knock as its bytes arrive, and a sender
// gives up after its time limit.
#include <optional>
#include <string>

namespace fv {

// The door's socket path for a lock: the lock file's path + ".door".
inline constexpr const char* kInstanceDoorSuffix = ".door";
std::string InstanceDoorPath(const std::string& folder, const std::string& lockName);

// One sender at the door, its message read as it arrives.
class DoorKnock {
public:
    ~DoorKnock();
    DoorKnock(DoorKnock&& other) noexcept;
    DoorKnock& operator=(DoorKnock&& other) noexcept;
    DoorKnock(const DoorKnock&) = delete;

    // The connection: readable when more of the message has come.
    int fd() const { return fd_; }
    enum class Message {
        Incomplete,  // more is to come
        Complete,    // the whole file name is in: File()
        Refused,     // the sender went, or sent what is not an absolute file name
    };
    // Reads what has arrived, without waiting.
    Message ReadArrived();
    const std::string& File() const { return message_; }
    // Tells the sender that its file was taken. A knock closed without an
    // answer tells it that nobody took it.
    void Answer();

private:
    friend class InstanceDoor;
    explicit DoorKnock(int fd) : fd_(fd) {}
    int fd_ = -1;
    std::string message_;
};

class InstanceDoor {
public:
    // Opens the door of the copy that holds the lock of `folder` (a door
    // left by a copy that died is replaced). Nothing when no door can be
    // made there (a file system without sockets); the program then runs
    // without one.
    static std::optional<InstanceDoor> Open(const std::string& folder, const std::string& lockName);
    ~InstanceDoor();
    InstanceDoor(InstanceDoor&& other) noexcept;
    InstanceDoor& operator=(InstanceDoor&&) = delete;
    InstanceDoor(const InstanceDoor&) = delete;

    // The listening socket: readable when a second start knocks.
    int fd() const { return fd_; }
    // Lets the next sender in, without waiting: nothing when nobody knocks,
    // or when the sender is not our user (it is sent away).
    std::optional<DoorKnock> Accept();

private:
    InstanceDoor(int fd, int folderFd, std::string name) : fd_(fd), folderFd_(folderFd), name_(std::move(name)) {}
    int fd_ = -1;
    int folderFd_ = -1;  // the folder the socket stands in
    std::string name_;
};

// A second start: hands `file` (an absolute path) to the door of the copy
// that holds the lock of `folder`. True once that copy said it took it; false
// when there is no door, it is not our user's, it is busy (the sender may
// knock again), it sent the sender away, or no answer came within timeoutMs.
bool HandOverToRunningCopy(const std::string& folder, const std::string& lockName, const std::string& file,
                           int timeoutMs);

}  // namespace fv
