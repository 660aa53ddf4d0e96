#pragma once
// A private runtime folder (XDG_RUNTIME_DIR, mode 0700) for one test program,
// removed when the program ends, so that nothing Qt leaves there is shared
// with another program or the real session. (The program's lock and door
// live in the folder tree of each test's own profile.)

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

}  // namespace fv
