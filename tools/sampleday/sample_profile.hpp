#pragma once
// A throw-away profile holding the sample day, for the tools that take
// pictures of the real windows: its folder tree under the temporary folder,
// USERPROFILE and HOME pointed at it, the sample race-data file in place.
#include "sampleday/sample_day.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fv::sampleday {

// Makes the profile (named after `tool` and the process) and returns its folder.
inline std::filesystem::path MakeSampleProfile(const std::string& tool)
{
    namespace fs = std::filesystem;
    fs::path profile = fs::temp_directory_path() / (tool + "-" + std::to_string(::getpid()));
    fs::path base = profile / "QuillmarshData" / "Furlview";
    for (const char* folder : {"Data", "Exec", "Help", "Archive"})
        fs::create_directories(base / folder);
    ::setenv("USERPROFILE", profile.c_str(), 1);
    ::setenv("HOME", profile.c_str(), 1);
    WriteSampleDay(base.string() + "/", {});
    return profile;
}

}  // namespace fv::sampleday
