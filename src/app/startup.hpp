#pragma once
// Start-up and shut-down of a run: what the program entry does once the
// windows exist, and when the main window closes.
#include "intake/catalogue.hpp"
#include "intake/day_intake.hpp"
#include "platform/core/progress.hpp"

class QWidget;

namespace fv {

struct RunState;

// The start-up sequence, step by step, on the run state: folders, user ID,
// options, support files, and the day taken in. Returns the day's report
// list. A failing step throws, the steps after it are skipped, and the run
// state holds what was reached; the main window then shows that. Taking the
// day in tells progress (the splash shows it). With FilesMade::After the
// report files are still being made when it returns (the window's start:
// it shows the list and the first report meanwhile). With FilesMade::Never
// the day's text is decoded and left whole, and nothing is listed (a run
// without a window that opens a day file: the day on view is only kept).
Catalogue DirtyUp(RunState& state, Progress& progress = NoProgress(), FilesMade made = FilesMade::Before);
// The report files go back into the day's text, when the day was split
// completely (those still being made are waited for), or a day never cut
// gets its text as a split and that merge would have left it; a failure
// throws.
void MergeDayBack(RunState& state);
// Shut-down: the report files go back into the day's text (when the day was
// split completely), then the options file is written. The options are written
// even when the merge fails, whose error is shown over `parent`; they are not
// when the start could not make the folder tree and its Exec folder is not
// there (the start has told the user why).
void CleanUp(RunState& state, QWidget* parent);

}  // namespace fv
