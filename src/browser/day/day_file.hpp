#pragma once
// A race-data file of the user's choice made the day: the file read and
// checked in memory, the day on view kept in the Archive folder under a name
// made from its race date (so it is one Load away), the file copied into
// place as "Data/Furlview.DAT", and the new day taken in as a start takes it
// in. The window asks its question between the check and the change; a run
// without a window goes straight through.
#include "intake/catalogue.hpp"
#include "platform/core/progress.hpp"

#include <functional>
#include <string>
#include <vector>

namespace fv {

struct RunState;

// A race-data file read whole and found to be one.
struct DayFile {
    std::string path;      // as it was named
    std::string bytes;     // the whole file
    std::string raceDate;  // the race date of its header ("Fri 27-Nov-2015")
    std::string text;      // its decoded text: the day's text it makes
    // The report names of the markers of its decoded text, in text order.
    std::vector<std::string> reportNames;
};

// Reads the file at path and checks that it is a race-data file: a header
// record, a record count that is not 0, every record it counts there, and at
// least one report in the decoded text. Only a regular file is read (a pipe,
// a socket or a device is refused at once, never waited for). A file that is
// none, or that cannot be read, throws FileError naming the file and the
// reason. Reads only, in steps that tell progress ("Reading the day file" by
// its bytes, then "Checking the day file" by its records, which decodes it),
// so a cancel (WorkCancelled) changes nothing either.
DayFile ReadDayFile(const std::string& path, const std::string& userId, Progress& progress = NoProgress());

// Whether a day is on view: the day's text stands in the base folder.
bool DayOnView(const RunState& state);

// The question before the day on view is replaced: "Replace the day of Thu
// 26-Nov-2015 with the day of Fri 27-Nov-2015?" ("the day on view" when its
// race date is not known).
std::string ReplaceDayQuestion(const RunState& state, const DayFile& file);

// The names the day of a race date is kept under, in the order they are
// tried: "26Nov15.DAY", then "26Nov15b.DAY" to "26Nov15z.DAY" ("Undated"
// in place of the date when it is not known). Each is a valid archive name.
std::vector<std::string> DayArchiveNames(const std::string& raceDate);

// What keeping the day on view did.
struct KeptDay {
    std::string name;   // the archive's name in the Archive folder
    bool made = false;  // false: an archive of that name held these bytes already
};

// Keeps the day on view in the Archive folder (made when missing): its whole
// text as a close would merge it back (as a split and a close would leave it
// when the day was never cut, Day::Uncut; the day's text as it is when the
// day was not split completely), under the first of DayArchiveNames that is free
// or already holds exactly that text; an archive with other bytes is never
// overwritten. The day's text and the report files stay as they are.
KeptDay KeepDayInArchive(const RunState& state);

// What opening a day file did.
struct OpenedDay {
    KeptDay kept;       // the day that was on view (name empty: there was none)
    Catalogue listing;  // the new day's report list
};

// Makes the file the day: the day on view kept (KeepDayInArchive), the file
// copied into "Data/Furlview.DAT" (written beside it, then renamed over it;
// not copied when it is that very file), its decoded text written as the
// day's text (it is not decoded again), the old day's report files deleted
// (its archive holds them), then the new day split and listed as a start does.
// A failure at any step throws and leaves the old day's text, its report
// files (made again from its archive when they had gone), the race-data file
// and the run state as they were. lastCheck,
// when given, runs once the new day stands and before the old one is let go:
// what it throws undoes the open as any other failure does (a run without a
// window stops there when a stop has been asked for).
OpenedDay OpenDay(RunState& state, const DayFile& file, Progress& progress = NoProgress(),
                  const std::function<void()>& lastCheck = {});

}  // namespace fv
