#pragma once
// The simulcast schedule of the checked tracks: choosing its lines, keeping
// them in the schedule list file, and drawing them on a printer's canvas in a
// large "Courier New", one column a page or two columns a sheet.
#include "printing/canvas.hpp"
#include "schedule/schedule_fit.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// The schedule lines, in order, whose track code (characters 20 to 22) is the
// track code (characters 4 to 6) of at least one of the checked report names.
// Codes are compared as texts, so a line or a name too short for a full code
// compares by what it has (possibly nothing).
std::vector<std::string> SelectScheduleLines(const std::vector<std::string>& scheduleLines,
                                             const std::vector<std::string>& checkedNames);

// Rewrites baseFolder + the schedule list (found without regard to case) with
// the lines, each whole; the old list stays as it was if writing fails.
// Throws FileError.
void WriteScheduleList(const std::string& baseFolder, const std::vector<std::string>& lines);

// Asked when the first column of a sheet is full: true puts the next lines in
// the right half of the same sheet.
using TwoUpQuestion = std::function<bool()>;

// Draws the lines as one document, fit.linesPerPage to a page or column, each
// page or column under the heading. A two-page fit asks twoUp whether the
// second half goes beside the first. A failing canvas aborts the document and
// its error is passed on. Nothing is drawn for no lines.
void DrawSchedule(const std::vector<std::string>& lines, ScheduleFit fit, std::string_view heading,
                  const TwoUpQuestion& twoUp, Canvas& canvas);

// Prints the schedule list of baseFolder, fitted by the optimum and maximum
// line counts. Returns false, printing nothing, when the list is empty.
// Throws FileError for a list that cannot be read, and the canvas's errors.
bool PrintScheduleList(const std::string& baseFolder, std::uint16_t optimum, std::uint16_t maximum,
                       std::string_view heading, const TwoUpQuestion& twoUp, Canvas& canvas);

}  // namespace fv
