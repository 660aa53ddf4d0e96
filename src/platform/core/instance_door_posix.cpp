#include "platform/core/instance_door.hpp"

#include "platform/core/instance_lock.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace fv {

namespace {

// A file name handed over is at most this long (the system's path limit).
constexpr std::size_t kMaxMessage = 4096;
constexpr char kTaken = '1';

using Clock = std::chrono::steady_clock;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int Release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The folder the door stands in, held open by a descriptor that names it
// without a path.
Descriptor OpenFolder(const std::string& folder)
{
    return Descriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The door's address through the folder's descriptor: /proc/self/fd/N/name.
// A socket's address holds only about 107 bytes, and a base folder's path
// may be longer; this one stays short however deep the folder lies.
bool FillAddress(int folderFd, const std::string& name, sockaddr_un& address)
{
    const std::string path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Whether the process at the other end of a connected socket is our user's.
bool PeerIsOurUser(int fd)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

int RemainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for `events`, at most until the deadline.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, RemainingMs(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Connects a non-blocking socket, at most until the deadline. A door whose
// queue of knocks is full refuses at once: the sender may knock again.
bool Connect(int fd, const sockaddr_un& address, Clock::time_point deadline)
{
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, deadline))
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

}  // namespace

DoorKnock::~DoorKnock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

DoorKnock::Message DoorKnock::ReadArrived()
{
    // The message: the file's absolute name, ended by a NUL byte.
    char buffer[512];
    for (;;) {
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return Message::Incomplete;
        if (n <= 0)
            return Message::Refused;
        message_.append(buffer, static_cast<std::size_t>(n));
        const std::size_t end = message_.find('\0');
        if (end == std::string::npos) {
            if (message_.size() > kMaxMessage)
                return Message::Refused;
            continue;
        }
        message_.resize(end);
        return !message_.empty() && message_.front() == '/' && message_.size() <= kMaxMessage ? Message::Complete
                                                                                              : Message::Refused;
    }
}

void DoorKnock::Answer()
{
    [[maybe_unused]] ssize_t sent = ::send(fd_, &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::optional<InstanceDoor> InstanceDoor::Open(const std::string& folder, const std::string& lockName)
{
    Descriptor folderFd = OpenFolder(folder);
    const std::string name = lockName + kInstanceDoorSuffix;
    sockaddr_un address;
    if (folderFd.get() < 0 || !FillAddress(folderFd.get(), name, address))
        return std::nullopt;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return std::nullopt;
    // The caller holds the lock, so a socket standing there was left by a
    // copy that died. Anything else at that place is not ours to remove.
    struct stat st {};
    if (::fstatat(folderFd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_uid == ::geteuid())
        ::unlinkat(folderFd.get(), name.c_str(), 0);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    // Only our user may knock (the peer is checked as well); a door whose
    // mode cannot be set is not opened.
    if (::fchmodat(folderFd.get(), name.c_str(), 0600, 0) != 0 || ::listen(socket.get(), 8) != 0) {
        ::unlinkat(folderFd.get(), name.c_str(), 0);
        return std::nullopt;
    }
    const int fd = socket.Release();
    return InstanceDoor(fd, folderFd.Release(), name);
}

InstanceDoor::~InstanceDoor()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlinkat(folderFd_, name_.c_str(), 0);
    ::close(folderFd_);
}

std::optional<DoorKnock> InstanceDoor::Accept()
{
    Descriptor peer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (peer.get() < 0 || !PeerIsOurUser(peer.get()))
        return std::nullopt;
    return DoorKnock(peer.Release());
}

bool HandOverToRunningCopy(const std::string& folder, const std::string& lockName, const std::string& file,
                           int timeoutMs)
{
    if (file.empty() || file.front() != '/' || file.size() > kMaxMessage || file.find('\0') != std::string::npos)
        return false;
    Descriptor folderFd = OpenFolder(folder);
    sockaddr_un address;
    if (folderFd.get() < 0 || !FillAddress(folderFd.get(), lockName + kInstanceDoorSuffix, address))
        return false;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!Connect(socket.get(), address, deadline) || !PeerIsOurUser(socket.get()))
        return false;
    if (!SendAll(socket.get(), file + '\0', deadline))
        return false;
    char answer = 0;
    for (;;) {
        if (!WaitFor(socket.get(), POLLIN, deadline))
            return false;
        ssize_t n = ::recv(socket.get(), &answer, 1, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return n == 1 && answer == kTaken;
    }
}

}  // namespace fv
