#pragma once
// A private runtime folder (XDG_RUNTIME_DIR, mode 0700) for one test program,
// removed when the program ends, so that nothing Qt leaves there is shared
// with another program or the real session. (The program's lock and door
// live in the folder tree of each test's own profile.)

#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <filesystem>
#include <string>
#include <system_error>

namespace fv {

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder()
    {
        std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
        SetEnvironmentValue("XDG_RUNTIME_DIR", folder_.path());
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    TempFolder folder_;
};

}  // namespace fv
