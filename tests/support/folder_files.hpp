#pragma once
// Every entry under a folder with its bytes, to show that an operation left a
// folder tree exactly as it was, and the names of what differs when it did not.
#include "support/temp_profile.hpp"

#include <filesystem>
#include <map>
#include <string>

namespace fv {

using FolderFiles = std::map<std::string, std::string>;

// Relative name -> bytes; a folder's entry reads "(folder)".
inline FolderFiles EntriesUnder(const std::string& folder)
{
    FolderFiles files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        files[e.path().lexically_relative(folder).generic_string()] =
            e.is_regular_file() ? ReadBytes(e.path().string()) : std::string("(folder)");
    return files;
}

// The names whose bytes differ or that are gone, then "+" and the names of new entries.
inline std::string Differences(const FolderFiles& before, const FolderFiles& after)
{
    std::string names;
    for (const auto& [name, bytes] : before)
        if (!after.count(name) || after.at(name) != bytes)
            names += " " + name;
    for (const auto& [name, bytes] : after)
        if (!before.count(name))
            names += " +" + name;
    return names;
}

}  // namespace fv
