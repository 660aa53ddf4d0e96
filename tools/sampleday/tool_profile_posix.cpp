/*
 * Builds a fresh folder tree, then points this process's environment at it, so it must run before
 * anything reads those variables.
 */
#include "sampleday/tool_profile.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fv::sampleday {

std::string MakeToolProfile(const std::string& name)
{
    namespace fs = std::filesystem;
    std::string folder = "/tmp/" + name + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so the paths below can be built only after it.
    if (!::mkdtemp(folder.data())) {
        std::perror(name.c_str());
        std::exit(1);
    }
    const std::string profile = folder + "/";
    const std::string base = profile + "QuillmarshData/Furlview/";
    for (const char* sub : {"Data", "Exec", "Help", "Archive"})
        fs::create_directories(base + sub);
    ::setenv("USERPROFILE", profile.c_str(), 1);
    ::setenv("HOME", profile.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (profile + ".config").c_str(), 1);
    const std::string runtime = profile + "runtime";
    fs::create_directories(runtime);
    // The umask decided the mode until here; a runtime folder must be its owner's alone.
    fs::permissions(runtime, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    return profile;
}

}  // namespace fv::sampleday
