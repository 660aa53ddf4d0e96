#pragma once
// What one run of the program holds: its folders, the settings, the day's
// report names and schedule, the file on view and the print state. One object
// of this kind lives for the whole run; the windows get a reference to it.
#include "state/day.hpp"
#include "state/settings.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fv {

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

    // The day on view: its race date, reports, schedule and split.
    Day day;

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
    std::string RaceDateText() const { return day.RaceDate.empty() ? kNoRaceDateText : day.RaceDate; }
    // Makes `taken` the day on view, in one assignment; its E reports are
    // cut again at the next listing when it was split, or is being split
    // (unless the split cut them for that very listing).
    void TakeDay(Day taken);
};

}  // namespace fv
