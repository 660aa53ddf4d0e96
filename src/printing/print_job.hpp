#pragma once
// The print jobs: the checked reports (PRINT) or the report on view gathered
// into the combined print file "Furlview.PRN", composed for the print mode
// (the printer driver's canvas, or PCL sent raw to the current printer), and
// both work files deleted again.
#include "platform/core/clock.hpp"
#include "printing/canvas.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// The stamp a PRINT job writes into the "ID: " lines: the ISO weekday digit
// (Monday "1" .. Sunday "7") and the local time "hh:mm:ss".
struct PrintStamp {
    char weekday = '1';
    std::string time = "00:00:00";
};
PrintStamp MakePrintStamp(const LocalTime& now);

// A line with its first "ID: " after position 16 (1-based) keeps everything
// up to the four characters after "ID: ", then gets four blanks, the weekday
// digit, a blank and the time; the rest of it is dropped. Other lines stay
// as they are.
std::string StampIdLine(std::string_view line, const PrintStamp& stamp);

// An item of the report list: a report file name relative to the base folder
// (empty for a spacer row) and its check mark.
struct ReportItem {
    std::string name;
    bool checked = false;
};
bool AnyChecked(const std::vector<ReportItem>& items);

// Writes baseFolder + "Furlview.PRN" from the checked items' files, in list
// order, every line stamped; a checked item whose file does not exist is
// skipped. A file that cannot be written or read throws FileError.
void WritePrintFile(const std::string& baseFolder, const std::vector<ReportItem>& items, const PrintStamp& stamp);
// Writes baseFolder + "Furlview.PRN" from the file at viewPath, unchanged;
// empty when that file does not exist.
void WriteViewPrintFile(const std::string& baseFolder, const std::string& viewPath);

// Where a job's pages go.
struct PrintTargets {
    // The printer driver's page, for modes 0..3.
    Canvas* driver = nullptr;
    // The raw spooler, for modes 4..7: sends the file at the path.
    std::function<void(const std::string& path)> spoolRaw;
};

// Composes the print file as PCL for the PCL mode (with the mode's layout
// letter and the legal and duplex flags) and returns the path of the PCL
// output it wrote.
std::string ComposePclForMode(const std::string& baseFolder, int mode, bool legal, bool duplex);

// Composes the print file for the mode: modes 0..3 on the driver canvas
// (with the mode's layout letter), 4..7 as PCL (with the legal and duplex
// flags) that the raw spooler then sends. Composer and spooler errors go on.
void ComposeForMode(const std::string& baseFolder, int mode, bool legal, bool duplex, const PrintTargets& targets);

// Deletes the print file and the PCL output that a job ended by force (the
// program killed while composing) left behind; they never hold the user's data.
void DeleteLeftWorkFiles(const std::string& baseFolder);

// Runs a job's steps, then deletes both work files in every case: when a step
// throws, the work files are deleted all the same and the step's error goes
// on; a work file that cannot be deleted after steps that succeeded throws.
void RunPrintJob(const std::string& baseFolder, const std::function<void()>& steps);

}  // namespace fv
