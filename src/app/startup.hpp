#pragma once
// Start-up and shut-down of a run: what the main window does when it is
// created and when it closes.
#include <string>

namespace fv {

struct RunState;
class TMainForm;

inline constexpr const char* kDayText = "Furlview.TXT";
inline constexpr const char* kRaceDataFile = "Data/Furlview.DAT";

// The start-up sequence, step by step; a failing step throws and the steps
// after it are skipped.
void DirtyUp(RunState& state, TMainForm& form);
// Shut-down: the report files go back into the day's text (when the day was
// split completely), then the options file is written. The options are written
// even when the merge fails.
void CleanUp(RunState& state, TMainForm& form);

// The main window's caption for a program file.
std::string MainCaption(const std::string& programPath);
// Rebuilds the report list from the report names and the settings, cutting the
// listed E reports when a re-limit is pending.
void RebuildCatalogue(RunState& state, TMainForm& form);

}  // namespace fv
