#pragma once
// What one run of the program holds: its folders, the settings, the day's
// report names and schedule, the file on view and the print state. One object
// of this kind lives for the whole run; the windows get a reference to it.
#include "state/settings.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fv {

struct DayTextCut;

inline constexpr const char* kBuildIdentifier = "1519872491";
// What the race-date label shows before a race date is known.
inline constexpr const char* kNoRaceDateText = "Race Date";

// The main window's caption for a program file.
std::string MainCaption(const std::string& programPath);

struct RunState {
    std::string ProgramPath;
    std::string HomeFolder;              // the profile folder, ending with '/'
    std::string BaseFolder = "/Furlview/";  // HomeFolder + "QuillmarshData/Furlview/"
    std::string UserID = "0000";
    Settings settings;
    // True when this start made the folder tree: the program's first start
    // for this user.
    bool FirstStart = false;
    // True once this start has the whole folder tree, found or made, and
    // writable.
    bool TreeInPlace = false;

    // The race date of the decoded race-data file ("Thu 26-Nov-2015"); empty
    // when no race-data file was decoded in this run.
    std::string RaceDate;
    std::vector<std::string> ReportNames;     // in the order of the day's text
    std::vector<std::string> ScheduleLines;   // element i is line i + 1 of the list

    // True once the day's text has been cut into report files completely; only
    // then may shut-down rebuild the day's text from them.
    bool DaySplit = false;
    // What the split left for the merge of the same day's text at the close.
    std::shared_ptr<DayTextCut> TextCut;
    // The listing whose E reports the split has already cut, as it wrote
    // them, to the performance-line maximum: the listing that follows the
    // split under these settings need not cut them again.
    struct ListingLimit {
        std::string reportKinds, trackLetters;
        std::uint16_t eMax = 0;
        bool operator==(const ListingLimit&) const = default;
    };
    std::optional<ListingLimit> LimitedBySplit;

    std::string CurrentViewFile;  // full path of the file on view, never cut
    // The print mode on the up-down and the paper the PCL jobs take: the
    // stored choice at start-up; PRINT takes its paper from the PCL printer
    // options, a change of mode takes both (and stores them).
    PrintChoice Print = {2, {}};

    // The schedule's line-spacing choices: kept in memory only, back to these
    // defaults at every start.
    std::uint16_t ScheduleOptimum = 32;
    std::uint16_t ScheduleMaximum = 64;
    bool ScheduleTwoUp = false;

    // BaseFolder + name, matched without regard to case.
    std::string Path(const std::string& name) const;
    // The race date as the window and the schedule's heading show it.
    std::string RaceDateText() const { return RaceDate.empty() ? kNoRaceDateText : RaceDate; }
};

}  // namespace fv
