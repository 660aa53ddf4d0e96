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

// When a day's report files are made: before the day is listed, or after, on
// the split's helpers, while the day is shown and read (the window's start),
// or not at all: the day's text is left whole (day.Uncut) and nothing is
// listed (a run without a window that opens a day file at once).
enum class FilesMade { Before, After, Never };

// The day the base folder holds, made into `day` without a word to the run
// state: the race-data file, when there is one, is decoded into the day's text
// (its race date into day.RaceDate), then the day's text, when there is one,
// is split and listed. Returns the list (empty without a day's text). A
// failing step throws, and `day` holds what the steps before it made (a day
// not split completely is never merged back). Progress shows each stage; a
// cancel is taken while the race-data file is decoded (the day's text then
// stays as it was, and day.RaceDate empty), not once the new day's text is
// being cut into reports.
// With FilesMade::After the report files are still being made when it
// returns (day.Making): the names are listed, the files follow.
Catalogue TakeInDay(const RunState& state, Day& day, Progress& progress = NoProgress(),
                    FilesMade made = FilesMade::Before);
// The same for a day's text already in place (a day file's, decoded when it
// was read): split and listed, without a decoding; day.RaceDate is left as
// it is.
Catalogue TakeInDayText(const RunState& state, Day& day, Progress& progress = NoProgress(),
                        FilesMade made = FilesMade::Before);
// Makes the report files of the day on view again from its whole text kept
// elsewhere (its archive), cut as the listing under the run state's settings
// shows them; the day's text and the run state are left as they are.
void MakeReportFilesFrom(const RunState& state, const std::string& text);
// The same, the day taken into the run state: also when a step fails, with
// what the steps reached; a cancel leaves the day on view as it was.
Catalogue TakeInDay(RunState& state, Progress& progress = NoProgress(), FilesMade made = FilesMade::Before);

// What every reader of report files does first: waits until the files of
// `names` stand (every report's when null), while the split's helpers make
// them, telling progress ("Splitting {done} of {total} reports", which may
// stop: the split goes on) every few milliseconds, so that a window's event
// loop turns meanwhile. Once every file stands the day on view is split
// completely. Returns at once when nothing is being made; throws the
// split's failure.
void AwaitReportFiles(RunState& state, const std::vector<std::string>* names, Progress& progress);
// The same for a reader that shows what it can: false when the split failed
// (which the end of the split tells, TakeSplitEnd).
bool ReportFilesStand(RunState& state, const std::vector<std::string>& names, Progress& progress);
// Once the split's helpers are done: the day on view is split completely
// (true), or, when the split failed, becomes a day of no report, not split,
// and the failure is thrown. False while they are still at work, or when
// nothing was being made.
bool TakeSplitEnd(RunState& state);

// Cuts the day's text into report files (the schedule list is read first)
// and makes them the day on view, its race date kept; the E reports are cut
// again at the next listing. A split that fails leaves a day of no report,
// not split. The E reports that the listing under the settings will show are
// cut to the performance-line maximum as their files are written, so the
// listing finds them cut already. The split runs to its end once begun.
void SplitDay(RunState& state, Progress& progress = NoProgress());

// Merges the report files back into the day's text (MergeDayText), with what
// the split of this day recorded; a day never cut (Day::Uncut) gets its text
// as a split and that merge would have left it (WriteMergedFormOfText).
void MergeDay(const RunState& state);

// The report list's content for the day on view: the catalogue of its report
// names under the settings' groups and kinds, with the listed E reports cut
// to the performance-line maximum when a re-limit is pending ("Listing",
// which runs to its end once begun).
Catalogue ListDay(RunState& state, Progress& progress = NoProgress());

}  // namespace fv
