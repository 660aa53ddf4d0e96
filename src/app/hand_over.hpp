#pragma once
// A race-data file named on the command line while a copy already holds the
// folder tree: it is handed over to that copy, which opens it in its window,
// instead of a second window starting.
#include <string>

namespace fv {

class InstanceDoor;
class TMainForm;

enum class HandOver {
    Taken,      // the running copy took the file: this start ends
    LockTaken,  // the running copy ended meanwhile: this start holds the tree
    NoLock,     // the running copy ended meanwhile, and no lock can be had
    Refused,    // no running copy took it in time
};

// Hands `file` (an absolute path) to the copy that holds the lock of the tree
// at baseFolder, trying for as long as a start waits for the lock. Needs no
// window system.
HandOver HandOverDayFile(const std::string& baseFolder, int waitMs, const std::string& file);

// From now on, files handed over at the door are opened in the main window.
// One knock is read at a time, as its bytes arrive, so that a sender that
// says nothing never holds the window; a knock that comes while a question
// or message is up, or while a file handed over waits to be opened, is sent
// away unanswered (its sender says that a copy runs).
void OpenHandedOverFiles(InstanceDoor& door, TMainForm& form);

}  // namespace fv
