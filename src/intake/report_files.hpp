#pragma once
// The day's text cut into report files and put back together. Every report of
// "Furlview.TXT" becomes a file named after its marker line, plus an identical
// twin (the name with "~" as its third character) that keeps the report as it
// came; at the end of the run the reports are merged back into the day's text.
#include "platform/core/progress.hpp"
#include "platform/core/text_lines.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

inline constexpr std::size_t kMaxReportNames = 1024;
inline constexpr std::size_t kMaxReportNameLength = 15;
inline constexpr std::size_t kMaxScheduleLines = 511;
inline constexpr std::size_t kMaxScheduleLineLength = 63;

// The twin's name: the name with its third character replaced by "~"; empty
// for a name of fewer than three characters, which has no twin.
std::string TwinName(std::string_view name);

// Whether a report name taken from the data may name report files in the base
// folder: 3 to 15 characters, no "/", "\" or NUL, not already a twin (third
// character "~"), and neither it nor its twin one of the program's own files or
// folders, whatever the case.
bool IsUsableReportName(std::string_view name);

// The report file name that a line of the day's text starts, or empty when the
// line starts no report: a marker line holds a form feed or 0x02, and the name
// is what follows its first "@" up to the first blank or control byte.
std::string MarkerName(std::string_view line);

// Reads the schedule list: scheduleLines[i] is line i + 1 of "SimoDump.LST", at
// most 511 lines of at most 63 bytes. A missing list throws FileError.
void LoadScheduleList(const std::string& baseFolder, std::vector<std::string>& scheduleLines);

// Loads the schedule list (LoadScheduleList), then cuts baseFolder + "Furlview.TXT" into
// report files and their twins; reportNames gets the names in text order (at
// most 1024, no name twice in any case). A marker whose name is not usable,
// that names a report already stored (in any case), or that comes after the
// 1024th name, starts no report: its lines are written to no report file and
// stay in the day's text, which the merge takes them back from.
// Progress counts the marker lines passed of those the text holds (counted
// first), "Splitting 412 of 901 reports"; the stage runs to its end once begun.
void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, Progress& progress = NoProgress());

// Rebuilds baseFolder + "Furlview.TXT" from the report files (for E reports the
// twin, which holds the whole report) and then deletes them. The lines from
// the first marker on that no report file holds are taken from the old day's
// text and keep their places, so nothing of the day is lost. Does nothing when
// the day's text is not there. The new text replaces the old one only once
// every report has been copied; a failure before that leaves the old text and
// every report file as they were.
void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames);

// Writes the day's text as MergeDayText would rebuild it to the file at path
// (replaced atomically), leaving the day's text and every report file as
// they are. The day's text must be there.
void WriteMergedDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                        const std::string& path);

}  // namespace fv
