#pragma once
// The split: the day's text "Furlview.TXT" cut into report files and their
// twins, in the order of the text, and the simulcast schedule list read
// before it. The files are made on a few helper threads while the text is
// read; the walk of the text is the one the merge shares (day_text_walk).
#include "intake/day_text_walk.hpp"
#include "platform/core/progress.hpp"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fv {

inline constexpr std::size_t kMaxScheduleLines = 511;
inline constexpr std::size_t kMaxScheduleLineLength = 63;

// Reads the schedule list: scheduleLines[i] is line i + 1 of "SimoDump.LST", at
// most 511 lines of at most 63 bytes. A missing list throws FileError.
void LoadScheduleList(const std::string& baseFolder, std::vector<std::string>& scheduleLines);

// The performance-line maximum a report's plain file is cut to as the split
// writes it (0: the plain file is its twin's copy).
using PlainLimit = std::function<int(const std::string& reportName)>;

// The report files of a split, made on helper threads once the split knows
// its reports' names: the names can be listed and a report read as soon as
// its own files stand, while the rest are still being made. Every report
// whose files stand is noted, and the readers ask for theirs. A split that
// fails takes its report files away again and leaves only the day's text;
// the day's text itself is only read, so a kill at any moment loses nothing.
class ReportFiles {
public:
    ~ReportFiles();  // waits until the files are made (or the split failed)
    ReportFiles(const ReportFiles&) = delete;
    ReportFiles& operator=(const ReportFiles&) = delete;

    // The reports' names, in list order.
    const std::vector<std::string>& Names() const { return names_; }
    // Whether the split has ended, its files all made or its failure known.
    bool Done() const;
    // Whether the files of these reports (of every report when null) stand;
    // a name the split does not list has none to wait for.
    bool Stand(const std::vector<std::string>* names) const;
    // Waits until they stand, telling `progress` every few milliseconds how
    // many of the day's marker lines the split has passed (its Advance may
    // let a window's event loop turn, or throw WorkCancelled, which leaves
    // the split going on). Throws the split's failure.
    void Wait(const std::vector<std::string>* names, Progress& progress);
    // The marker lines of the day's text, which the split passes in turn.
    std::size_t Markers() const { return markers_; }
    // What the merge of the same day's text needs; once every file is made.
    DayTextCut Cut() const;
    // The reports whose files were made, in list order; once every file is
    // made. They are Names() but when the day's text changed meanwhile.
    std::vector<std::string> ListedNames() const;

private:
    friend std::shared_ptr<ReportFiles> StartSplitDayText(const std::string&, std::vector<std::string>&,
                                                          std::vector<std::string>&, PlainLimit, Progress&,
                                                          const std::string&);
    ReportFiles() = default;
    void Run(ReportCut plan);
    void NoteMade(const std::string& name);

    std::string baseFolder_, dayText_;
    FileStamp read_;  // the day's text as the split read it
    PlainLimit plainLimit_;
    std::vector<std::string> names_;
    std::size_t markers_ = 0;
    std::atomic<std::size_t> passed_{0};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> listed_;  // the names, case-folded
    std::set<std::string> made_;    // case-folded names of the reports whose files stand
    bool done_ = false;
    std::exception_ptr failure_;
    DayTextCut cut_;
    std::vector<std::string> listedAfter_;
    std::thread walk_;  // last: it is started once the rest stands
};

// Loads the schedule list (LoadScheduleList), reads the names of the day's
// marker lines (progress: "Counting the reports") and plans the cut, so that
// reportNames holds the names the split lists; then starts making the report
// files (as SplitDayText does) on helper threads, and returns at once. The
// text cut is the base folder's day's text unless `text` names another (the
// schedule list is then not loaded).
std::shared_ptr<ReportFiles> StartSplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                                               std::vector<std::string>& scheduleLines, PlainLimit plainLimit,
                                               Progress& progress = NoProgress(), const std::string& text = {});

// Loads the schedule list (LoadScheduleList), then cuts baseFolder + "Furlview.TXT" into
// report files and their twins; reportNames gets the names in text order (at
// most 1024, no name twice in any case). A report issued again (its name
// stands twice, in any case) is stored as last issued, and listed at its
// first place under its first spelling; the lines of its earlier issues stay
// in the day's text. A marker whose name is not usable, that would share its
// twin with an earlier name, or that comes after the 1024th name, starts no
// report: its lines are written to no report file and stay in the day's
// text too, which the merge takes them back from. A split that fails leaves
// no report file and no name: only the day's text.
// Progress counts the marker lines passed of those the text holds (counted
// first), "Splitting 412 of 901 reports"; the stage runs to its end once begun.
void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, Progress& progress = NoProgress());
// The same, with every report's plain file cut as it is written to
// plainLimit(name) performance lines per box when that is above 0 (just as
// LimitPerformances would rewrite it from the twin), and what the merge needs
// of the text put into *cut when cut is given.
void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, const PlainLimit& plainLimit, DayTextCut* cut,
                  Progress& progress = NoProgress());

// Makes the report files of a day's whole text kept elsewhere (the day's
// archive) in the base folder, as SplitDayText makes those of the base
// folder's own day's text, which is not read. A failure throws and leaves
// none of them.
void SplitKeptText(const std::string& baseFolder, const std::string& text, const PlainLimit& plainLimit);

}  // namespace fv
