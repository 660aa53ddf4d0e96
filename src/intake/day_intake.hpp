#pragma once
// Taking a day in, as every start does and as an archive load does from its
// split on: the race-data file decoded into the day's text, the day's text cut
// into report files, and the report list of the day under the settings. Each
// step builds a Day beside the run state; the run state takes it in one
// assignment (RunState::TakeDay).
#include "intake/catalogue.hpp"
#include "platform/core/progress.hpp"

namespace fv {

struct Day;
struct RunState;

// The day the base folder holds, made into `day` without a word to the run
// state: the race-data file, when there is one, is decoded into the day's text
// (its race date into day.RaceDate), then the day's text, when there is one,
// is split and listed. Returns the list (empty without a day's text). A
// failing step throws, and `day` holds what the steps before it made (a day
// not split completely is never merged back). Progress shows each stage; a
// cancel is taken while the race-data file is decoded (the day's text then
// stays as it was, and day.RaceDate empty), not once the new day's text is
// being cut into reports.
Catalogue TakeInDay(const RunState& state, Day& day, Progress& progress = NoProgress());
// The same, the day taken into the run state: also when a step fails, with
// what the steps reached; a cancel leaves the day on view as it was.
Catalogue TakeInDay(RunState& state, Progress& progress = NoProgress());

// Cuts the day's text into report files (the schedule list is read first)
// and makes them the day on view, its race date kept; the E reports are cut
// again at the next listing. A split that fails leaves a day of no report,
// not split. The E reports that the listing under the settings will show are
// cut to the performance-line maximum as their files are written, so the
// listing finds them cut already. The split runs to its end once begun.
void SplitDay(RunState& state, Progress& progress = NoProgress());

// Merges the report files back into the day's text (MergeDayText), with what
// the split of this day recorded.
void MergeDay(const RunState& state);

// The report list's content for the day on view: the catalogue of its report
// names under the settings' groups and kinds, with the listed E reports cut
// to the performance-line maximum when a re-limit is pending ("Listing",
// which runs to its end once begun).
Catalogue ListDay(RunState& state, Progress& progress = NoProgress());

}  // namespace fv
