#pragma once
// Start-up and shut-down of a run: what the program entry does once the
// windows exist, and when the main window closes.
#include <string>

namespace fv {

struct RunState;
class TMainForm;

// The start-up sequence, step by step; a failing step throws and the steps
// after it are skipped.
void DirtyUp(RunState& state, TMainForm& form);
// Shut-down: the report files go back into the day's text (when the day was
// split completely), then the options file is written. The options are written
// even when the merge fails.
void CleanUp(RunState& state, TMainForm& form);

// The main window's caption for a program file.
std::string MainCaption(const std::string& programPath);

}  // namespace fv
