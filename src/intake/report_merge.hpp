#pragma once
// The merge: the report files put back together into the day's text at the
// end of a run (and before an archive load), and then deleted. The lines of
// the day's text that no report file holds come back from the old text at
// their places, so nothing of the day is lost.
#include "intake/day_text_walk.hpp"

#include <string>
#include <vector>

namespace fv {

// Rebuilds baseFolder + "Furlview.TXT" from the report files (for E reports the
// twin, which holds the whole report) and then deletes them. The lines from
// the first marker on that no report file holds are taken from the old day's
// text and keep their places, so nothing of the day is lost. Does nothing when
// the day's text is not there. The new text replaces the old one only once
// every report has been copied; a failure before that leaves the old text and
// every report file as they were.
void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames);
// The same, after a split that recorded *cut: while the day's text is still
// as that split read it (the same file, unchanged, and the bytes of every
// unstored run as the split read them), the reports and the unstored lines
// are placed as the split found them instead of by a reading of the whole
// text.
void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames, const DayTextCut* cut);

// Writes the day's text as MergeDayText would rebuild it to the file at path
// (replaced atomically unless told otherwise), leaving the day's text and
// every report file as they are. The day's text must be there.
void WriteMergedDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                        const std::string& path, const DayTextCut* cut = nullptr,
                        OutFile::Replace mode = OutFile::Replace::Atomically);

// Deletes both files of every report named whose files are there (a name
// that cannot name report files has none), by a few helpers beside the
// caller, as the merge deletes them; the first failure throws once the
// others have been tried.
void DeleteReportFiles(const std::string& baseFolder, const std::vector<std::string>& reportNames);

// Writes the day's text at `dayText` to the file at path as a split of it
// and a merge straight after would rebuild it, without cutting it into
// report files: each report and each line no report file would hold stand
// where the text has them, so that is every line from the first marker line
// on, each with its CR LF, up to the text's end mark. The day's text is left
// as it is.
void WriteMergedFormOfText(const std::string& dayText, const std::string& path,
                           OutFile::Replace mode = OutFile::Replace::Atomically);

}  // namespace fv
