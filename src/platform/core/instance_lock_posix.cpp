#include "platform/core/instance_lock.hpp"

#include "platform/core/errors.hpp"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fv {

std::string InstanceLockPath(const std::string& folder, const std::string& name)
{
    return folder + name;
}

bool AcquireInstanceLock(const std::string& folder, const std::string& name, int timeoutMs)
{
    const std::string path = InstanceLockPath(folder, name);
    // Read access is all flock needs; without delay, a FIFO at the lock's
    // name cannot hold the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        throw FileError("make the lock", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError::WithMessage("Cannot make the lock file \"" + path + "\".\nSomething that is not a file " +
                                         "stands at its name.",
                                     path);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;  // fd stays open: the lock is held until the process ends
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            throw FileError("lock the", path, err);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    return false;
}

}  // namespace fv
