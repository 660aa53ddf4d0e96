#pragma once
// The program entry: the folder tree's lock, the splash window, the five
// windows created in order, then the message loop.
#include "app/tree_lock.hpp"

#include <string>

class QApplication;

namespace fv {

inline constexpr const char* kOneInstanceMessage = "Whoa!  Only one instance of Furlview.EXE at a time.";

// How a start of the window begins, before any window system is needed: the
// tree's lock taken, or the day file handed over to the copy that holds it.
struct WindowStart {
    enum class Outcome {
        Open,        // this start opens the window
        HandedOver,  // the running copy took the day file: this start ends
        Refused,     // another run holds the tree
    };
    Outcome outcome = Outcome::Open;
    TreeLock lock;
};
// dayFile, when not empty, is a race-data file (an absolute path): a copy
// that holds the tree is asked to open it at once.
WindowStart BeginWindowStart(const std::string& dayFile);

// Runs the program in an application that already exists, on a start begun
// with BeginWindowStart; returns the exit status. dayFile, when not empty, is
// the race-data file to open once the window is up. A start whose file was
// handed over returns 0; a refused one shows the one-instance message and
// returns 1, without creating a window.
int RunFurlview(QApplication& app, const WindowStart& start, const std::string& dayFile);
// Both steps.
int RunFurlview(QApplication& app, const std::string& dayFile = {});

}  // namespace fv
