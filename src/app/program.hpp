#pragma once
// The program entry: the single-instance lock, the splash window, the five
// windows created in order, then the message loop.
#include <string>

class QApplication;

namespace fv {

inline constexpr const char* kInstanceLockName = "!Furlview@@@";
inline constexpr int kInstanceLockWaitMs = 2000;
inline constexpr const char* kOneInstanceMessage = "Whoa!  Only one instance of Furlview.EXE at a time.";

// Runs the program in an application that already exists; returns the exit
// status. dayFile, when not empty, is a race-data file (an absolute path) to
// open once the window is up. A second copy hands its day file over to the
// running one and returns 0; without a day file (or when the running copy
// does not answer) it shows the one-instance message and returns 1, without
// creating a window.
int RunFurlview(QApplication& app, const std::string& dayFile = {});

}  // namespace fv
