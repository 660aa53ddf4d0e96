#pragma once
// A private runtime folder (XDG_RUNTIME_DIR, mode 0700) for one test program,
// removed when the program ends, so that nothing a test locks or leaves
// there is shared with another program or the real session; and one for a
// single test, whose lock and door stay its own.
#include "support/temp_profile.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fv {

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder()
        : path_((std::filesystem::temp_directory_path() / ("fv-runtime-" + std::to_string(::getpid()))).string())
    {
        std::filesystem::create_directories(path_);
        ::chmod(path_.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~PrivateRuntimeFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    std::string path_;
};

// The lock and the door of one test in a runtime folder of its own: a copy
// run in the test program keeps its lock until the program ends, and the
// programs the test starts inherit the folder.
class OwnRuntimeFolder {
public:
    OwnRuntimeFolder() : saved_(std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "")
    {
        ::chmod(folder_.path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    }
    ~OwnRuntimeFolder() { ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1); }
    OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
    OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;
    std::string path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::string saved_;
};

}  // namespace fv
