#pragma once
// The day's text as a close would merge it back at this moment: the folder
// tree copied aside and merged there, so the program's own files stay as
// they are. Header-only, for the tests that link the intake.
#include "intake/report_merge.hpp"
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace fv {

inline std::string MergedAsAtClose(const std::string& baseFolder, const std::vector<std::string>& reportNames)
{
    namespace fs = std::filesystem;
    TempFolder copy;
    // Entry by entry: the C++ library on Windows copies nothing of a folder
    // named with its closing "/".
    const fs::path from = HostPath(baseFolder), to = HostPath(copy.path());
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / e.path().lexically_relative(from);
        if (e.is_directory())
            fs::create_directories(target);
        else
            fs::copy_file(e.path(), target);
    }
    MergeDayText(copy.path(), reportNames);
    return copy.Read("Furlview.TXT");
}

}  // namespace fv
