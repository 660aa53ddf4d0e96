#include "platform/core/environment.hpp"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace fv {

std::string ReadEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string ProfileFolder()
{
    // An empty value counts as unset: it would put the folder tree at the
    // root of the file system.
    for (const char* name : {"USERPROFILE", "HOME"}) {
        std::string value = ReadEnvironment(name);
        if (!value.empty())
            return value;
    }
    // Neither is set: the user's home folder from the password database.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string RunningProgramPath(const char* argv0)
{
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        return std::string(buffer, static_cast<std::size_t>(n));
    char* real = argv0 ? ::realpath(argv0, nullptr) : nullptr;
    std::string path = real ? real : (argv0 ? argv0 : "");
    std::free(real);
    return path;
}

}  // namespace fv
