/*
 * Passes an absolute file name from a second start to the running copy over a Unix stream socket.
 * Open binds and listens at the door's path; its caller must already hold the instance lock,
 * because Open removes a socket of our user found there. HandOverToRunningCopy connects, sends the
 * name with a closing NUL and waits for one byte. Take accepts that connection, reads up to the
 * NUL and sends the byte only after the name has passed its checks. Each end compares user ids
 * before a name is sent or read.
 */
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

namespace fv {

namespace {

// A file name handed over is at most this long (the system's path limit).
constexpr std::size_t kMaxMessage = 4096;
// How long the running copy waits for the rest of a knock's message.
constexpr int kMessageWaitMs = 1000;
constexpr char kTaken = '1';

using Clock = std::chrono::steady_clock;

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The closing NUL must fit too: with Linux's 108 bytes of sun_path, a path of 107 characters
    // passes and one of 108 is refused.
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
    // Never negative, because poll takes a negative timeout as a wait without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is readable, at most until the deadline.
bool WaitReadable(int fd, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int n = ::poll(&p, 1, RemainingMs(deadline));
        if (n > 0)
            return true;
        // A signal only restarts the wait, and the time left is worked out again from the
        // deadline, so repeated signals cannot stretch it.
        if (n == 0 || errno != EINTR)
            return false;
    }
}

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return fd_; }
    // Gives up ownership: the destructor then closes nothing, and the caller must close the
    // descriptor.
    int Release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace

std::string InstanceDoorPath(const std::string& lockName)
{
    return InstanceLockPath(lockName) + ".door";
}

std::optional<InstanceDoor> InstanceDoor::Open(const std::string& lockName)
{
    const std::string path = InstanceDoorPath(lockName);
    sockaddr_un address;
    if (!FillAddress(path, address))
        return std::nullopt;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return std::nullopt;
    // The caller holds the lock, so a socket standing there was left by a
    // copy that died. Anything else at that place is not ours to remove.
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link here is not taken for a socket. Whatever
    // is left standing makes the bind below fail, and Open then returns nothing.
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
        ::unlink(path.c_str());
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    ::chmod(path.c_str(), 0600);
    if (::listen(socket.get(), 8) != 0) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return InstanceDoor(socket.Release(), path);
}

InstanceDoor::InstanceDoor(InstanceDoor&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_))
{
    // The moved-from door must own nothing. Open's return value is moved into the optional, and
    // without this the temporary's destructor would close the descriptor and unlink the path of
    // the new door.
    other.fd_ = -1;
}

InstanceDoor::~InstanceDoor()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(path_.c_str());
}

std::optional<std::string> InstanceDoor::Take()
{
    // The listening socket is non-blocking, so with no knock waiting this fails at once instead of
    // stalling the caller.
    Socket peer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (peer.get() < 0 || !PeerIsOurUser(peer.get()))
        return std::nullopt;
    // The message: the file's absolute name, ended by a NUL byte.
    std::string message;
    // One deadline covers the whole message, so a sender that trickles single bytes cannot hold
    // the caller longer than one that sends nothing.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kMessageWaitMs);
    char buffer[512];
    while (message.find('\0') == std::string::npos) {
        // The size is tested before each read: a name of 4096 bytes whose NUL has not yet come is
        // still within the limit and gets another read. The last read can overshoot, so the length
        // is tested again after the cut at the NUL.
        if (message.size() > kMaxMessage || !WaitReadable(peer.get(), deadline))
            return std::nullopt;
        ssize_t n = ::recv(peer.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero means the sender closed before its NUL arrived; an unfinished name is dropped.
        if (n <= 0)
            return std::nullopt;
        message.append(buffer, static_cast<std::size_t>(n));
    }
    message.resize(message.find('\0'));
    if (message.empty() || message.front() != '/' || message.size() > kMaxMessage)
        return std::nullopt;
    [[maybe_unused]] ssize_t sent = ::send(peer.get(), &kTaken, 1, MSG_NOSIGNAL);
    return message;
}

bool HandOverToRunningCopy(const std::string& lockName, const std::string& file, int timeoutMs)
{
    sockaddr_un address;
    if (!FillAddress(InstanceDoorPath(lockName), address) || file.empty() || file.front() != '/' ||
        file.size() > kMaxMessage || file.find('\0') != std::string::npos)
        return false;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return false;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    if (!PeerIsOurUser(socket.get()))
        return false;
    const std::string message = file + '\0';
    if (::send(socket.get(), message.data(), message.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(message.size()))
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char answer = 0;
    for (;;) {
        if (!WaitReadable(socket.get(), deadline))
            return false;
        ssize_t n = ::recv(socket.get(), &answer, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // A connection closed without an answer gives n == 0 and counts as not taken.
        return n == 1 && answer == kTaken;
    }
}

}  // namespace fv
