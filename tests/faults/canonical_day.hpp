#pragma once
// The sample day as the merge rebuilds it: splitting and merging it again
// gives the same bytes, so "as before" and "as after" are one text.
#include "intake/report_merge.hpp"
#include "intake/report_split.hpp"
#include "sampleday/sample_day.hpp"
#include "support/temp_profile.hpp"

#include <string>
#include <vector>

namespace fv {

inline const std::string& CanonicalDay()
{
    static const std::string day = [] {
        TempFolder folder;
        std::vector<std::string> names, schedule;
        folder.Write("SimoDump.Lst", "s\r\n");
        folder.Write("Furlview.TXT", sampleday::MakeDayText({}));
        SplitDayText(folder.path(), names, schedule);
        MergeDayText(folder.path(), names);
        return folder.Read("Furlview.TXT");
    }();
    return day;
}

}  // namespace fv
