#pragma once
// The split: the day's text "Furlview.TXT" cut into report files and their
// twins, in the order of the text, and the simulcast schedule list read
// before it. The files are made on a few helper threads while the text is
// read; the walk of the text is the one the merge shares (day_text_walk).
#include "intake/day_text_walk.hpp"
#include "platform/core/progress.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace fv {

inline constexpr std::size_t kMaxScheduleLines = 511;
inline constexpr std::size_t kMaxScheduleLineLength = 63;

// Reads the schedule list: scheduleLines[i] is line i + 1 of "SimoDump.LST", at
// most 511 lines of at most 63 bytes. A missing list throws FileError.
void LoadScheduleList(const std::string& baseFolder, std::vector<std::string>& scheduleLines);

// The performance-line maximum a report's plain file is cut to as the split
// writes it (0: the plain file is its twin's copy).
using PlainLimit = std::function<int(const std::string& reportName)>;

// Loads the schedule list (LoadScheduleList), then cuts baseFolder + "Furlview.TXT" into
// report files and their twins; reportNames gets the names in text order (at
// most 1024, no name twice in any case). A report issued again (its name
// stands twice, in any case) is stored as last issued, and listed at its
// first place under its first spelling; the lines of its earlier issues stay
// in the day's text. A marker whose name is not usable, that would share its
// twin with an earlier name, or that comes after the 1024th name, starts no
// report: its lines are written to no report file and stay in the day's
// text too, which the merge takes them back from. A split that fails leaves
// no report file and no name: only the day's text.
// Progress counts the marker lines passed of those the text holds (counted
// first), "Splitting 412 of 901 reports"; the stage runs to its end once begun.
void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, Progress& progress = NoProgress());
// The same, with every report's plain file cut as it is written to
// plainLimit(name) performance lines per box when that is above 0 (just as
// LimitPerformances would rewrite it from the twin), and what the merge needs
// of the text put into *cut when cut is given.
void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, const PlainLimit& plainLimit, DayTextCut* cut,
                  Progress& progress = NoProgress());

}  // namespace fv
