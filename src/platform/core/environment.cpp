/*
 * Looks up environment variables and the running program's path through the C library and /proc,
 * with an empty string when there is nothing to return.
 */
#include "platform/core/environment.hpp"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace fv {

std::string ReadEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string ProfileFolder()
{
    if (std::getenv("USERPROFILE"))
        return ReadEnvironment("USERPROFILE");
    return ReadEnvironment("HOME");
}

std::string RunningProgramPath(const char* argv0)
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from its count.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        return std::string(buffer, static_cast<std::size_t>(n));
    char* real = argv0 ? ::realpath(argv0, nullptr) : nullptr;
    std::string path = real ? real : (argv0 ? argv0 : "");
    std::free(real);
    return path;
}

}  // namespace fv
