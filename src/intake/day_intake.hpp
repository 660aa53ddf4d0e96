#pragma once
// Taking a day in, as every start does and as an archive load does from its
// split on: the race-data file decoded into the day's text, the day's text cut
// into report files, and the report list of the day under the settings.
#include "intake/catalogue.hpp"
#include "platform/core/progress.hpp"

namespace fv {

struct RunState;

// Cuts the day's text into report files (the schedule list is read first)
// and asks for a re-limit of the E reports at the next listing. While the
// split runs, state.DaySplit is false: shut-down must not rebuild the day's
// text from part of its reports. The split runs to its end once begun.
void SplitDay(RunState& state, Progress& progress = NoProgress());

// The report list's content for the day as it stands: the catalogue of the
// day's report names under the settings' groups and kinds, with the listed E
// reports cut to the performance-line maximum when a re-limit is pending
// ("Listing", which runs to its end once begun).
Catalogue ListDay(RunState& state, Progress& progress = NoProgress());

// The day the base folder holds: the race-data file, when there is one, is
// decoded into the day's text (its race date goes into state.RaceDate), then
// the day's text, when there is one, is split and listed. Returns the list
// (empty without a day's text). A failing step throws; the steps after it are
// not taken. Progress shows each stage; a cancel is taken while the race-data
// file is decoded (the day's text then stays as it was, and nothing after it
// runs), not once the new day's text is being cut into reports.
Catalogue TakeInDay(RunState& state, Progress& progress = NoProgress());

}  // namespace fv
