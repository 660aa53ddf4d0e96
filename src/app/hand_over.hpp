#pragma once
// A race-data file named on the command line while a copy already runs: it
// is handed over to that copy, which opens it in its window, instead of a
// second window starting.
#include <string>

namespace fv {

class InstanceDoor;
class TMainForm;

enum class HandOver {
    Taken,      // the running copy took the file: this start ends
    LockTaken,  // the running copy ended meanwhile: this start runs
    Refused,    // no running copy answered in time
};

// Hands `file` (an absolute path) to the copy that holds the lock, trying for
// as long as a start waits for the lock.
HandOver HandOverDayFile(const std::string& lockName, int waitMs, const std::string& file);

// From now on, files handed over at the door are opened in the main window.
void OpenHandedOverFiles(InstanceDoor& door, TMainForm& form);

}  // namespace fv
