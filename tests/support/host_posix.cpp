/*
 * Answers the tests' questions about a POSIX system, and changes its state for them, with direct
 * system calls. File times and the process-wide file size limit are read first and written back
 * later. The full device is probed with a real write, while the size limit, unnamed files, pipes
 * and links are reported as present without a probe.
 */
#include "support/host.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fv {

std::filesystem::path HostPath(const std::string& path)
{
    return path;
}

WriteTimeKept::WriteTimeKept(const std::string& path) : path_(path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("no file to keep the time of: " + path);
    seconds_ = st.st_mtim.tv_sec;
    nanoseconds_ = st.st_mtim.tv_nsec;
}

void WriteTimeKept::PutBack() const
{
    // The first entry is the access time, which UTIME_OMIT leaves alone.
    timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds_), static_cast<long>(nanoseconds_)}};
    if (::utimensat(AT_FDCWD, path_.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path_);
}

void SetEnvironmentValue(const char* name, const std::string& value)
{
    ::setenv(name, value.c_str(), 1);
}

void UnsetEnvironmentValue(const char* name)
{
    ::unsetenv(name);
}

std::vector<const char*> TemporaryFolderVariables()
{
    return {"TMPDIR"};
}

bool FullDeviceHere()
{
    struct stat st {};
    if (::stat(kFullDevice, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const int fd = ::open(kFullDevice, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const char byte = 0;
    // A device that takes the byte, or fails for another reason, does not count; errno is read
    // before close can change it.
    const bool full = ::write(fd, &byte, 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

bool FileSizeLimit::Here()
{
    return true;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    saved_ = limit.rlim_cur;
    // Only the soft limit is lowered, so the destructor can raise it again without privileges.
    limit.rlim_cur = bytes;
    // By default SIGXFSZ ends the process; ignored before the limit takes hold, it lets the write
    // fail with EFBIG instead.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Lifted before the old handler returns, so no write meets the limit with the signal active.
    limit.rlim_cur = saved_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler_);
}

bool UnnamedFilesHere()
{
    return true;
}

bool MakeSpecialNode(SpecialNode kind, const std::string& path)
{
    switch (kind) {
    case SpecialNode::Pipe:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case SpecialNode::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || path.size() >= sizeof address.sun_path)
            return false;
        // The zeroed array keeps its final zero: of 108 bytes, a path may fill 107.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);  // the socket's file stays; nothing listens
        return bound;
    }
    case SpecialNode::Device:
        // The umask still narrows 0666; without the privilege mknod fails and the answer is false.
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    }
    return false;
}

bool PipesAndSocketsHere()
{
    return true;
}

bool LinksHere()
{
    return true;
}

std::string NoSuchFileText()
{
    return std::strerror(ENOENT);
}

}  // namespace fv
