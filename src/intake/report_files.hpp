#pragma once
// The day's text cut into report files and put back together. Every report of
// "Furlview.TXT" becomes a file named after its marker line, plus an identical
// twin (the name with "~" as its third character) that keeps the report as it
// came; at the end of the run the reports are merged back into the day's text.
#include "platform/core/files.hpp"
#include "platform/core/progress.hpp"
#include "platform/core/text_lines.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Lines of the day's text that no report file holds (those of a marker that
// starts no report): the bytes [from, to) of the text, standing after the
// first `after` reports of the text (in text order), and a digest of those
// bytes as the split read them.
struct UnstoredRun {
    std::size_t after = 0;
    std::uint64_t from = 0, to = 0;
    std::uint64_t digest = 0;
    bool operator==(const UnstoredRun&) const = default;
};

// What a split leaves for the merge of the same day's text: the text as it
// was read (its stamp; none when it changed while it was split), where each
// report stands in it (for each report in text order, its place in the report
// names, which list a report issued twice at its first place) and where its
// unstored lines stand, so that the merge need not read the whole text again.
struct DayTextCut {
    FileStamp text;
    std::vector<std::size_t> order;
    std::vector<UnstoredRun> unstored;
};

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

// Rebuilds baseFolder + "Furlview.TXT" from the report files (for E reports the
// twin, which holds the whole report) and then deletes them. The lines from
// the first marker on that no report file holds are taken from the old day's
// text and keep their places, so nothing of the day is lost. Does nothing when
// the day's text is not there. The new text replaces the old one only once
// every report has been copied; a failure before that leaves the old text and
// every report file as they were.
void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames);
// The same, after a split that recorded *cut: while the day's text is still
// as that split read it (the same file, unchanged, and the bytes of every
// unstored run as the split read them), the reports and the unstored lines
// are placed as the split found them instead of by a reading of the whole
// text.
void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames, const DayTextCut* cut);

// Writes the day's text as MergeDayText would rebuild it to the file at path
// (replaced atomically), leaving the day's text and every report file as
// they are. The day's text must be there.
void WriteMergedDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                        const std::string& path, const DayTextCut* cut = nullptr);

}  // namespace fv
