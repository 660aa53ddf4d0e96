#pragma once
// The day's text as a close would merge it back at this moment: the folder
// tree copied aside and merged there, so the program's own files stay as
// they are. Header-only, for the tests that link the intake.
#include "intake/report_merge.hpp"
#include "support/temp_profile.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace fv {

inline std::string MergedAsAtClose(const std::string& baseFolder, const std::vector<std::string>& reportNames)
{
    TempFolder copy;
    std::filesystem::copy(baseFolder, copy.path(), std::filesystem::copy_options::recursive);
    MergeDayText(copy.path(), reportNames);
    return copy.Read("Furlview.TXT");
}

}  // namespace fv
