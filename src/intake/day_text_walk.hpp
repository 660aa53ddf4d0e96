#pragma once
// The walk of the day's text that the split and the merge share, so that
// they agree on every line: where each report starts, which marker lines
// start no report, and where the lines stand that no report file holds (the
// merge takes those back from the day's text). Also what a split leaves for
// the merge of the same text.
#include "platform/core/files.hpp"
#include "platform/core/progress.hpp"
#include "platform/core/text_lines.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// The lines of the day's text that the fast path does not take pass through
// in parts of this size; a line longer than kHeldLineBytes is held beside the
// day's text until its end (a marker byte may stand anywhere in it), so
// memory stays bounded whatever the length of a line.
inline constexpr std::size_t kLinePart = 64 * 1024;
inline constexpr std::size_t kHeldLineBytes = 1024 * 1024;

// Lines of the day's text that no report file holds (those of a marker that
// starts no report): the bytes [from, to) of the text, standing after the
// first `after` reports of the text (in text order), and a digest of those
// bytes as the split read them.
struct UnstoredRun {
    std::size_t after = 0;
    std::uint64_t from = 0, to = 0;
    std::uint64_t digest = 0;
    bool operator==(const UnstoredRun&) const = default;
};

// What a split leaves for the merge of the same day's text: the text as it
// was read (its stamp; none when it changed while it was split), where each
// report stands in it (for each report in text order, its place in the report
// names, which list a report issued twice at its first place) and where its
// unstored lines stand, so that the merge need not read the whole text again.
struct DayTextCut {
    FileStamp text;
    std::vector<std::size_t> order;
    std::vector<UnstoredRun> unstored;
};

// A digest of the bytes [from, to) of a file, to tell whether they are still
// those a split read. A file that cannot be read throws FileError.
std::uint64_t DigestOf(const std::string& path, std::uint64_t from, std::uint64_t to);

// The names of the marker lines of the day's text at `dayText`, in text order,
// as the walk finds them (a name longer than a report name may be is kept one
// byte too long). Progress learns the bytes read.
std::vector<std::string> ReadMarkerNames(const std::string& dayText, Progress& progress = NoProgress());

// Where the first marker line of the day's text at `dayText` starts, as the
// walk finds it (a line start); none when the text holds no marker line.
std::optional<std::uint64_t> FirstMarkerOffset(const std::string& dayText);

// Where the lines of the day's text go, marker line by marker line. The split
// and the merge walk the day's text with one of these, so they agree on every
// line: those of a stored report are in its files, the others from the first
// marker on are read back from the day's text by the merge.
//
// The cut is planned from the names of every marker line of the text, read
// before the walk. A report the day's data service issued again replaces the
// earlier one: of the markers of one name (in any case) the last one starts
// the report's files, and the lines of the earlier ones stay in the day's
// text; the report is listed once, at its first place, under its first
// spelling. A marker starts no report when its name is not usable, when it
// would share its twin with an earlier name (two names that differ only in
// their third character), or when 1024 names came before it; its lines stay
// in the day's text too.
class ReportCut {
public:
    enum class Place { BeforeFirstMarker, Report, Nowhere };

    // The plan, from the names of every marker line of the text (ReadMarkerNames).
    explicit ReportCut(const std::vector<std::string>& markerNames);

    // Takes the marker name of the next line (empty for a line that is no
    // marker) and tells whether that line starts a report's files. A marker
    // the plan does not know (the text is not the one it was planned from)
    // starts none.
    bool Line(const std::string& name);
    Place place() const { return place_; }
    // How many report files have been started.
    std::size_t started() const { return order_.size(); }
    // The spelling a started report's files and list entry take: its first.
    const std::string& StartedName() const { return reports_[order_.back()].name; }

    // The reports whose files were started, in list order (where each first
    // stood).
    std::vector<std::string> ListedNames() const;
    // The names ListedNames() gives once the walk has passed every marker of
    // the text the plan was made from: known before the walk.
    std::vector<std::string> PlannedNames() const;
    // For each started report in text order, its place in ListedNames().
    std::vector<std::size_t> MergeOrder() const;

private:
    // The started reports by where they first stood (the plan's own order).
    std::vector<std::size_t> ListOrder() const;

    struct Planned {
        std::string name;      // its first spelling
        std::string folded;
        std::size_t storedAt;  // the marker that starts its files: its last
    };
    std::vector<Planned> reports_;                 // in the order their names first stand
    std::map<std::size_t, std::size_t> startsAt_;  // marker index -> report
    std::vector<std::size_t> order_;               // the reports started, in text order
    std::size_t markers_ = 0;
    Place place_ = Place::BeforeFirstMarker;
};

// Where the walk tells the lines of the day's text go.
class DayTextSink {
public:
    virtual ~DayTextSink() = default;
    // A report's files start, under this name; the report open before ends.
    virtual void Start(const std::string& name) = 0;
    // The open report ends: the lines that follow go nowhere.
    virtual void Stop() = 0;
    // Whole lines of the open report, each with its CR LF, as they are written.
    virtual void Lines(std::string_view lines) = 0;
    // A line the walk reads in parts: its parts, then its end, which tells
    // whether it goes into the open report (`keep`) or nowhere.
    virtual void HoldPart(std::string_view part) = 0;
    virtual void EndHeld(bool keep) = 0;
};

// A sink that keeps nothing: the walk then only notes where the unstored
// lines stand.
class NoFiles : public DayTextSink {
public:
    void Start(const std::string&) override {}
    void Stop() override {}
    void Lines(std::string_view) override {}
    void HoldPart(std::string_view) override {}
    void EndHeld(bool) override {}
};

// Walks the day's text line by line, as the text-file rules read it, cut as
// `cut` plans it, and tells the sink where every line goes; the lines that go
// nowhere are noted in `unstored`. Runs of lines that are already as they are
// written are taken a block at a time and cut only at their marker lines; any
// other line is read in parts. Progress counts the marker lines passed.
void WalkDayText(LineReader& reader, ReportCut& cut, DayTextSink& sink, std::vector<UnstoredRun>& unstored,
                 Progress& progress);

}  // namespace fv
