#pragma once
// The day on view as one value: what taking a day in (a start, an archive
// load, a day file) makes of the base folder's day, and what its close needs.
// A day is made beside the run state and taken into it in one assignment
// once it stands; a day that fails to stand is dropped, and the day before
// stays as it was.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fv {

struct DayTextCut;
class ReportFiles;

// The listing settings a split cut the E reports' plain files for.
struct ListingLimit {
    std::string reportKinds, trackLetters;
    std::uint16_t eMax = 0;
    bool operator==(const ListingLimit&) const = default;
};

struct Day {
    // The race date of the decoded race-data file ("Thu 26-Nov-2015"); empty
    // when no race-data file was decoded for this day.
    std::string RaceDate;
    std::vector<std::string> ReportNames;    // in list order (where each first stands in the day's text)
    std::vector<std::string> ScheduleLines;  // element i is line i + 1 of the list
    // True once the day's text has been cut into report files completely; only
    // then may shut-down rebuild the day's text from them.
    bool Split = false;
    // True while the day's text stands whole as it was taken in, not cut into
    // report files: a day about to be replaced by a day file, whose archive
    // is made from the text alone, as the close makes the text itself what a
    // split and a merge would have made of it.
    bool Uncut = false;
    // The report files still being made on the split's helpers, when the
    // day was listed before they all stood: a reader waits for the files it
    // reads (AwaitReportFiles), and once they all stand the day is Split.
    std::shared_ptr<ReportFiles> Making;
    // What the split left for the merge of the same day's text at the close.
    std::shared_ptr<DayTextCut> TextCut;
    // The listing whose E reports the split has already cut, as it wrote
    // them, to the performance-line maximum: the listing that follows the
    // split under these settings need not cut them again.
    std::optional<ListingLimit> LimitedBySplit;
};

}  // namespace fv
