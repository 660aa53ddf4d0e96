#pragma once
// The device that is always full, for the tests of a write that fails for
// want of room. A test checks first that it is that device here (a character
// device whose writes fail with "No space left on device"); where it is not
// (a container without it, a plain file of that name), the test is skipped
// rather than pass or fail for another reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv {

inline constexpr const char* kFullDevice = "/dev/full";

inline bool FullDeviceHere()
{
    struct stat st {};
    if (::stat(kFullDevice, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const int fd = ::open(kFullDevice, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const char byte = 0;
    const bool full = ::write(fd, &byte, 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

}  // namespace fv

// Skips the test where the full device is not what its name says.
#define FV_NEEDS_FULL_DEVICE()                                                     \
    do {                                                                           \
        if (!::fv::FullDeviceHere())                                               \
            GTEST_SKIP() << ::fv::kFullDevice << " is not the always-full device here"; \
    } while (0)
