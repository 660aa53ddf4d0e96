#include "intake/report_files.hpp"

#include "intake/performance_limiter.hpp"
#include "platform/core/byte_scan.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/file_jobs.hpp"
#include "platform/core/files.hpp"
#include "platform/core/folder_index.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"
#include "state/report_kinds.hpp"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace fv {

namespace {

bool IsOwnName(std::string_view name)
{
    for (std::string_view own : kOwnNames)
        if (CaseFolded(name) == CaseFolded(own))
            return true;
    return false;
}

// The two files of the report being cut out of the day's text. The plain
// file may be the shortened one of an E report: then it gets the lines the
// performance filter keeps, each cut to the limiter's length, as the limiter
// itself would write them from the twin.
class ReportPair {
public:
    ReportPair(const std::string& plain, const std::string& twin, int limit) : plainFile_(plain), twinFile_(twin)
    {
        if (limit > 0)
            filter_.emplace(limit);
    }

    // Whole lines, each with its CR LF, as they are written.
    void WriteLines(std::string_view lines)
    {
        twinFile_.WritePart(lines);
        if (!filter_) {
            plainFile_.WritePart(lines);
            return;
        }
        // The lines kept whole go to the plain file a run at a time.
        std::size_t runFrom = 0, runTo = 0;
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = lines.find('\n', at) + 1;
            const std::string_view body = lines.substr(at, end - 2 - at);
            const std::string_view cut = body.substr(0, kLimiterLineLength);
            const bool keep = filter_->Keeps(cut);
            if (keep && body.size() == cut.size()) {
                if (runTo != at) {
                    plainFile_.WritePart(lines.substr(runFrom, runTo - runFrom));
                    runFrom = at;
                }
                runTo = end;
            } else {
                plainFile_.WritePart(lines.substr(runFrom, runTo - runFrom));
                runFrom = runTo = end;
                if (keep) {
                    plainFile_.WritePart(cut);
                    plainFile_.EndLine();
                }
            }
            at = end;
        }
        plainFile_.WritePart(lines.substr(runFrom, runTo - runFrom));
    }

    // A line given in parts: its bytes, then its end with its first
    // kLimiterLineLength bytes (all of them when it is shorter).
    void WritePart(std::string_view bytes)
    {
        twinFile_.WritePart(bytes);
        if (!filter_)
            plainFile_.WritePart(bytes);
    }
    void EndLine(std::string_view head)
    {
        twinFile_.EndLine();
        if (!filter_) {
            plainFile_.EndLine();
        } else if (filter_->Keeps(head)) {
            plainFile_.WritePart(head);
            plainFile_.EndLine();
        }
    }

    void Close()
    {
        plainFile_.Commit();
        twinFile_.Commit();
    }

private:
    LineWriter plainFile_;
    LineWriter twinFile_;
    std::optional<PerformanceFilter> filter_;
};

// The lines of the day's text that the fast path does not take pass through
// in parts of this size; a line longer than kHeldLineBytes waits for its end
// in a file beside the day's text (a marker byte may stand anywhere in it),
// so memory stays bounded whatever the length of a line.
constexpr std::size_t kLinePart = 64 * 1024;
constexpr std::size_t kHeldLineBytes = 1024 * 1024;

// The marker name of a line fed in parts, as MarkerName would find it in the
// whole line; a name longer than a report name may be is kept one byte too
// long, which is enough to refuse it.
class MarkerScan {
public:
    void Feed(std::string_view part)
    {
        // Two plain searches: a search for either byte would test every byte
        // against both, one call per byte.
        if (!marked_ && (part.find('\x0C') != std::string_view::npos || part.find('\x02') != std::string_view::npos))
            marked_ = true;
        std::size_t i = 0;
        if (!atSeen_) {
            std::size_t at = part.find('@');
            if (at == std::string_view::npos)
                return;
            atSeen_ = true;
            i = at + 1;
        }
        for (; !nameEnded_ && i < part.size(); ++i) {
            if (static_cast<unsigned char>(part[i]) <= 32)
                nameEnded_ = true;
            else if (name_.size() <= kMaxReportNameLength)
                name_.push_back(part[i]);
        }
    }
    std::string Name() const { return marked_ ? name_ : std::string(); }

private:
    bool marked_ = false;
    bool atSeen_ = false;
    bool nameEnded_ = false;
    std::string name_;
};

// The marker lines in a run of whole written lines, found by two plain
// searches over the run, one for each marker byte; each search goes on from
// its last hit, so the run is looked through once whatever its lines hold.
class MarkerLines {
public:
    explicit MarkerLines(std::string_view lines) : lines_(lines), formFeed_(Find('\x0C', 0)), stx_(Find('\x02', 0)) {}

    // The start of the first line from `from` on (a line start) whose marker
    // has a name, and that name; lines.size() when there is none.
    std::size_t Next(std::size_t from, std::string& name)
    {
        for (;;) {
            if (formFeed_ < from)
                formFeed_ = Find('\x0C', from);
            if (stx_ < from)
                stx_ = Find('\x02', from);
            const std::size_t hit = std::min(formFeed_, stx_);
            if (hit == lines_.size())
                return hit;
            const void* lineFeed = hit > from ? ::memrchr(lines_.data() + from, '\n', hit - from) : nullptr;
            const std::size_t start =
                lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - lines_.data()) + 1 : from;
            const std::size_t end = lines_.find('\n', hit) + 1;
            name = MarkerName(lines_.substr(start, end - 2 - start));
            if (!name.empty())
                return start;
            from = end;
        }
    }

private:
    std::size_t Find(char byte, std::size_t from) const
    {
        const void* at = std::memchr(lines_.data() + from, byte, lines_.size() - from);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - lines_.data()) : lines_.size();
    }

    std::string_view lines_;
    std::size_t formFeed_, stx_;
};

// A line longer than kHeldLineBytes, kept in a temporary file of the
// program's own naming until its end is read; removed when done.
class LongLine {
public:
    LongLine(const std::string& path, const std::string& dayText) : path_(path), dayText_(dayText) {}
    ~LongLine()
    {
        try {
            DeleteIfExists(path_);
        } catch (const FileError&) {
        }
    }
    void Append(std::string_view bytes)
    {
        try {
            if (!out_)
                out_ = std::make_unique<OutFile>(path_);
            out_->Write(bytes);
        } catch (const FileError& e) {
            // The user knows the day's text, not the program's own work file.
            std::string text = e.what();
            for (std::size_t at = text.find(path_); at != std::string::npos; at = text.find(path_, at))
                text.replace(at, path_.size(), dayText_);
            throw FileError::WithMessage(text, dayText_);
        }
    }
    bool Holds() const { return out_ != nullptr; }
    // Passes the kept bytes on to the report pair, then forgets them.
    void CopyTo(ReportPair* pair)
    {
        out_->Commit();
        out_.reset();
        if (pair) {
            InFile in(path_);
            std::vector<char> buffer(kLinePart);
            while (std::size_t n = in.Read(buffer.data(), buffer.size()))
                pair->WritePart(std::string_view(buffer.data(), n));
        }
        DeleteFile(path_);
    }

private:
    std::string path_;
    std::string dayText_;
    std::unique_ptr<OutFile> out_;
};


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

    explicit ReportCut(const std::vector<std::string>& markerNames)
    {
        std::map<std::string, std::size_t> byFolded;       // folded name -> its report
        std::map<std::string, std::string> twinOwners;     // folded twin -> folded name
        for (std::size_t k = 0; k < markerNames.size(); ++k) {
            const std::string& name = markerNames[k];
            if (!IsUsableReportName(name))
                continue;
            const std::string folded = CaseFolded(name);
            const std::string twin = CaseFolded(TwinName(name));
            if (auto owner = twinOwners.find(twin); owner != twinOwners.end() && owner->second != folded)
                continue;
            if (auto known = byFolded.find(folded); known != byFolded.end()) {
                reports_[known->second].storedAt = k;
                continue;
            }
            if (reports_.size() == kMaxReportNames)
                continue;
            byFolded.emplace(folded, reports_.size());
            twinOwners.emplace(twin, folded);
            reports_.push_back({name, folded, k});
        }
        for (std::size_t i = 0; i < reports_.size(); ++i)
            startsAt_.emplace(reports_[i].storedAt, i);
    }

    // Takes the marker name of the next line (empty for a line that is no
    // marker) and tells whether that line starts a report's files. A marker
    // the plan does not know (the text is not the one it was planned from)
    // starts none.
    bool Line(const std::string& name)
    {
        if (name.empty())
            return false;
        const std::size_t k = markers_++;
        auto report = startsAt_.find(k);
        if (report != startsAt_.end() && CaseFolded(name) == reports_[report->second].folded) {
            order_.push_back(report->second);
            place_ = Place::Report;
            return true;
        }
        place_ = Place::Nowhere;
        return false;
    }
    Place place() const { return place_; }
    // How many report files have been started.
    std::size_t started() const { return order_.size(); }
    // The spelling a started report's files and list entry take: its first.
    const std::string& StartedName() const { return reports_[order_.back()].name; }

    // The reports whose files were started, in list order (where each first
    // stood), and for each started report in text order its place in that
    // list.
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (std::size_t i : ListOrder())
            names.push_back(reports_[i].name);
        return names;
    }
    std::vector<std::size_t> MergeOrder() const
    {
        const std::vector<std::size_t> listed = ListOrder();
        std::vector<std::size_t> place(reports_.size());
        for (std::size_t at = 0; at < listed.size(); ++at)
            place[listed[at]] = at;
        std::vector<std::size_t> order;
        for (std::size_t i : order_)
            order.push_back(place[i]);
        return order;
    }

private:
    // The started reports by where they first stood (the plan's own order).
    std::vector<std::size_t> ListOrder() const
    {
        std::vector<std::size_t> listed = order_;
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    struct Planned {
        std::string name;    // its first spelling
        std::string folded;
        std::size_t storedAt;  // the marker that starts its files: its last
    };
    std::vector<Planned> reports_;                 // in the order their names first stand
    std::map<std::size_t, std::size_t> startsAt_;  // marker index -> report
    std::vector<std::size_t> order_;               // the reports started, in text order
    std::size_t markers_ = 0;
    Place place_ = Place::BeforeFirstMarker;
};

// A report whose files are still to be made: their paths, the plain file's
// limit, and the report's lines as they are written.
struct PendingReport {
    std::string plain, twin;
    int limit = 0;
    std::string lines;
};

// Makes a report's two files from its lines.
void WriteReport(const PendingReport& report)
{
    ReportPair pair(report.plain, report.twin, report.limit);
    pair.WriteLines(report.lines);
    pair.Close();
}

// A report is held in memory up to this size, its files then made by a
// helper; a larger one is written as it is read.
constexpr std::size_t kHeldReportBytes = 4 * 1024 * 1024;
// The helpers that make the report files, and the most their waiting reports
// may hold.
constexpr std::size_t kReportWriters = 3;
constexpr std::size_t kHeldReportsBytes = 16 * 1024 * 1024;
// The helpers that delete the report files after a merge, and how many
// reports each job deletes.
constexpr std::size_t kReportDeleters = 3;
constexpr std::size_t kDeletesAtOnce = 16;

// Progress that can tell the last count again, for a wait in the middle of a
// stage.
class ProgressAgain : public Progress {
public:
    explicit ProgressAgain(Progress& inner) : inner_(inner) {}
    void Begin(const ProgressStage& stage) override
    {
        done_ = 0;
        inner_.Begin(stage);
    }
    void Advance(std::uint64_t done) override { inner_.Advance(done_ = done); }
    void Pause() override { inner_.Pause(); }
    void Again() { inner_.Advance(done_); }

private:
    Progress& inner_;
    std::uint64_t done_ = 0;
};

// Where the split puts the lines of the day's text: report files. A report's
// lines are gathered as they are read and its files made by a helper once it
// ends (the next report starts, or its lines go nowhere), so that several
// reports' files are made side by side; a report that grows past
// kHeldReportBytes gets its files at once and its lines as they are read. A
// line that the walk passes in parts is held until its end (the cut can only
// place it then): its first megabyte in memory, the rest of it in a file
// beside the day's text.
class ReportFilesSink {
public:
    // While the split waits for the helpers, `whileWaiting` runs every few
    // milliseconds.
    // Every report file it starts is noted in `made`, so that a split that
    // fails can take them away again.
    ReportFilesSink(const std::string& baseFolder, const std::string& dayText, std::vector<std::string>& made,
                    const PlainLimit& plainLimit, std::function<void()> whileWaiting)
        : spellings_(baseFolder), made_(made), plainLimit_(plainLimit),
          longLine_(TemporaryNameFor(dayText + "-line"), dayText),
          writers_(kReportWriters, kHeldReportsBytes, std::move(whileWaiting))
    {
    }

    void Start(const std::string& name)
    {
        Stop();
        const int limit = plainLimit_ ? plainLimit_(name) : 0;
        pending_ = PendingReport{spellings_.PathFor(name), spellings_.PathFor(TwinName(name)), limit, {}};
        made_.push_back(pending_->plain);
        made_.push_back(pending_->twin);
    }
    void Stop()
    {
        if (pair_) {
            std::unique_ptr<ReportPair> closing = std::move(pair_);
            closing->Close();
        } else if (pending_) {
            PendingReport report = std::move(*pending_);
            pending_.reset();
            const std::size_t bytes = report.lines.size();
            writers_.Add([report = std::move(report)] { WriteReport(report); }, bytes);
        }
    }
    // Every report's files are made; the first failure throws.
    void Finish()
    {
        Stop();
        writers_.Finish();
    }

    void Lines(std::string_view lines)
    {
        if (pair_) {
            pair_->WriteLines(lines);
            return;
        }
        pending_->lines.append(lines);
        if (pending_->lines.size() > kHeldReportBytes)
            WriteAsRead();
    }

    void HoldPart(std::string_view part)
    {
        if (head_.size() < kLimiterLineLength)
            head_.append(part.substr(0, kLimiterLineLength - head_.size()));
        if (longLine_.Holds() || held_.size() + part.size() > kHeldLineBytes) {
            longLine_.Append(held_);
            longLine_.Append(part);
            held_.clear();
        } else {
            held_.append(part);
        }
    }
    // The held line goes into the open report (when `keep`) or nowhere.
    void EndHeld(bool keep)
    {
        if (!keep) {
            if (longLine_.Holds())
                longLine_.CopyTo(nullptr);
        } else if (longLine_.Holds() || pair_) {
            if (!pair_)
                WriteAsRead();
            if (longLine_.Holds())
                longLine_.CopyTo(pair_.get());
            else
                pair_->WritePart(held_);
            pair_->EndLine(head_);
        } else {
            pending_->lines.append(held_);
            pending_->lines.append("\r\n");
            if (pending_->lines.size() > kHeldReportBytes)
                WriteAsRead();
        }
        held_.clear();
        head_.clear();
    }

private:
    // The open report's files are made now, with its lines so far; its
    // further lines go to them as they are read.
    void WriteAsRead()
    {
        pair_ = std::make_unique<ReportPair>(pending_->plain, pending_->twin, pending_->limit);
        pair_->WriteLines(pending_->lines);
        pending_.reset();
    }

    FolderSpellings spellings_;
    std::vector<std::string>& made_;
    const PlainLimit& plainLimit_;
    std::optional<PendingReport> pending_;
    std::unique_ptr<ReportPair> pair_;
    LongLine longLine_;
    std::string held_, head_;
    FileJobs writers_;  // last: it waits for its helpers before the rest goes
};

// The walk without files: only where the unstored lines stand, for a merge
// that has no record of the split.
struct NoFiles {
    void Start(const std::string&) {}
    void Stop() {}
    void Lines(std::string_view) {}
    void HoldPart(std::string_view) {}
    void EndHeld(bool) {}
};

// Walks the day's text line by line, as the text-file rules read it, cut as
// `cut` plans it, and tells the sink where every line goes; the lines that go
// nowhere are noted in `unstored`. Runs of lines that are already as they are
// written are taken a block at a time and cut only at their marker lines; any
// other line is read in parts.
template <class Sink>
void WalkDayText(LineReader& reader, ReportCut& cut, Sink& sink, std::vector<UnstoredRun>& unstored,
                 Progress& progress)
{
    std::uint64_t markers = 0;
    auto marker = [&](const std::string& name) {
        if (cut.Line(name))
            sink.Start(cut.StartedName());
        else if (cut.place() != ReportCut::Place::Report)
            sink.Stop();
        progress.Advance(++markers);
    };
    auto noteUnstored = [&](std::uint64_t from, std::uint64_t to) {
        if (!unstored.empty() && unstored.back().to == from && unstored.back().after == cut.started())
            unstored.back().to = to;
        else
            unstored.push_back({cut.started(), from, to});
    };
    auto place = [&](std::string_view lines, std::uint64_t from) {
        if (cut.place() == ReportCut::Place::Report)
            sink.Lines(lines);
        else if (cut.place() == ReportCut::Place::Nowhere)
            noteUnstored(from, from + lines.size());
    };

    std::string part, name;
    for (;;) {
        const std::uint64_t runAt = reader.Offset();
        if (const std::string_view lines = reader.TakeWrittenLines(); !lines.empty()) {
            MarkerLines markers(lines);
            for (std::size_t from = 0; from < lines.size();) {
                const std::size_t at = markers.Next(from, name);
                if (at > from)
                    place(lines.substr(from, at - from), runAt + from);
                if (at == lines.size())
                    break;
                const std::size_t end = lines.find('\n', at) + 1;
                marker(name);
                place(lines.substr(at, end - at), runAt + at);
                from = end;
            }
            continue;
        }
        bool lineEnds = true;
        if (!reader.ReadLinePart(part, lineEnds, kLinePart))
            break;
        MarkerScan scan;
        for (;;) {
            scan.Feed(part);
            sink.HoldPart(part);
            if (lineEnds || !reader.ReadLinePart(part, lineEnds, kLinePart))
                break;
        }
        if (const std::string lineName = scan.Name(); !lineName.empty())
            marker(lineName);
        if (cut.place() == ReportCut::Place::Nowhere)
            noteUnstored(runAt, reader.Offset());
        sink.EndHeld(cut.place() == ReportCut::Place::Report);
    }
    sink.Stop();
}

constexpr std::array<unsigned char, 4> kPageEnds = {0x0C, 0x02, 0x0C, 0x02};

// The bytes without their CRs, as the line reader gives them.
std::string WithoutCr(std::string_view bytes)
{
    std::string kept;
    kept.reserve(bytes.size());
    for (char c : bytes)
        if (c != '\r')
            kept.push_back(c);
    return kept;
}

// The marker name of a whole line of the day's text whose CRs are not yet
// dropped, as the walk finds it in the line as read; a name longer than a
// report name may be is kept one byte too long, which is enough to refuse it.
std::string MarkerNameOf(std::string_view line)
{
    if (line.find('\x0C') == std::string_view::npos && line.find('\x02') == std::string_view::npos)
        return {};
    std::string name = line.find('\r') == std::string_view::npos ? MarkerName(line) : MarkerName(WithoutCr(line));
    if (name.size() > kMaxReportNameLength + 1)
        name.resize(kMaxReportNameLength + 1);
    return name;
}

// The names of the marker lines of the day's text, in text order, read
// before the split: the cut is planned from them, and the split's progress
// can say "of how many". Only the lines that hold a page-ending byte (a few
// in every report) are looked at: the rest of the text is passed over a block
// at a time. A line longer than kHeldLineBytes is scanned in parts, as the
// walk scans it. Progress learns the bytes read.
std::vector<std::string> ReadMarkerNames(const std::string& dayText, Progress& progress)
{
    InFile in(dayText);
    std::vector<char> buffer(kLinePart + kHeldLineBytes);
    std::size_t kept = 0;  // the start of a line carried over from the last block
    std::vector<std::string> names;
    auto note = [&names](std::string name) {
        if (!name.empty())
            names.push_back(std::move(name));
    };
    std::optional<MarkerScan> longLine;  // a line longer than a block, until its end
    for (;;) {
        const std::size_t got = in.Read(buffer.data() + kept, kLinePart);
        std::string_view text(buffer.data(), kept + got);
        // The day's text ends at 0x1A.
        const std::size_t end = text.find('\x1A');
        const bool last = got == 0 || end != std::string_view::npos;
        text = text.substr(0, end);
        std::size_t from = 0;
        if (longLine) {
            const std::size_t lf = text.find('\n');
            from = lf == std::string_view::npos ? text.size() : lf + 1;
            longLine->Feed(WithoutCr(text.substr(0, lf)));
            if (lf != std::string_view::npos || last) {
                note(longLine->Name());
                longLine.reset();
            }
        }
        // The complete lines of the block: only those with a page-ending byte.
        const std::size_t lastLf = text.rfind('\n');
        const std::size_t whole = lastLf == std::string_view::npos || lastLf < from ? from : lastLf + 1;
        for (std::size_t at = from; at < whole;) {
            const char* found = FindFirstOfFour(text.data() + at, text.data() + whole, kPageEnds);
            if (found == text.data() + whole)
                break;
            const std::size_t mark = static_cast<std::size_t>(found - text.data());
            const std::size_t lf = text.rfind('\n', mark);
            const std::size_t lineStart = lf == std::string_view::npos || lf < from ? from : lf + 1;
            const std::size_t lineEnd = text.find('\n', mark);
            note(MarkerNameOf(text.substr(lineStart, lineEnd - lineStart)));
            at = lineEnd + 1;
        }
        std::string_view rest = text.substr(whole);
        if (last) {
            note(MarkerNameOf(rest));
            return names;
        }
        if (rest.size() >= kHeldLineBytes) {
            longLine.emplace();
            longLine->Feed(WithoutCr(rest));
            rest = {};
        }
        if (!rest.empty())
            std::memmove(buffer.data(), rest.data(), rest.size());
        kept = rest.size();
        progress.Advance(in.BytesRead());
    }
}

// Where the merge puts each report and each run of lines that no report
// file holds: the reports in text order (as places in the report names;
// npos for one the names do not hold), the runs by how many of those stand
// before them.
struct MergePlan {
    std::vector<std::size_t> order;
    std::vector<UnstoredRun> unstored;
};

// The merge plan of the day's text as it stands, read from the text, for the
// report names given: the text's reports found among the names whatever
// their case, and the names the text does not hold put last, in their order,
// so that no report file is left out.
MergePlan ReadMergePlan(const std::string& dayText, const std::vector<std::string>& reportNames)
{
    ReportCut cut(ReadMarkerNames(dayText, NoProgress()));
    LineReader reader(dayText);
    NoFiles none;
    MergePlan plan;
    WalkDayText(reader, cut, none, plan.unstored, NoProgress());

    std::map<std::string, std::size_t> byFolded;
    for (std::size_t i = 0; i < reportNames.size(); ++i)
        byFolded.emplace(CaseFolded(reportNames[i]), i);
    std::vector<bool> placed(reportNames.size());
    const std::vector<std::string> listed = cut.ListedNames();
    for (std::size_t at : cut.MergeOrder()) {
        auto name = byFolded.find(CaseFolded(listed[at]));
        const bool found = name != byFolded.end() && !placed[name->second];
        plan.order.push_back(found ? name->second : std::string::npos);
        if (found)
            placed[name->second] = true;
    }
    for (std::size_t i = 0; i < reportNames.size(); ++i)
        if (!placed[i])
            plan.order.push_back(i);
    return plan;
}

// A digest of the bytes [from, to) of a file, to tell whether they are still
// those a split read (FNV-1a).
std::uint64_t DigestOf(const std::string& path, std::uint64_t from, std::uint64_t to)
{
    InFile in(path);
    in.SeekTo(from);
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    std::vector<char> buffer(kLinePart);
    for (std::uint64_t left = to - from; left > 0;) {
        const std::size_t n = in.Read(buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())));
        if (n == 0)
            return ~digest;  // the file ends before the run: not the text the split read
        for (std::size_t i = 0; i < n; ++i)
            digest = (digest ^ static_cast<unsigned char>(buffer[i])) * 0x100000001b3ULL;
        left -= n;
    }
    return digest;
}

// The split's notes as the merge plan, when they are of the day's text as it
// stands: the same file, unchanged by its stamp, every unstored run holding
// the bytes the split read there, and a place for every report name.
std::optional<MergePlan> PlanFromNotes(const std::string& dayText, const FileStamp& stamp,
                                       const std::vector<std::string>& reportNames, const DayTextCut* cut)
{
    if (!cut || cut->text != stamp || cut->order.size() != reportNames.size())
        return std::nullopt;
    for (std::size_t at : cut->order)
        if (at >= reportNames.size())
            return std::nullopt;
    for (const UnstoredRun& run : cut->unstored)
        if (DigestOf(dayText, run.from, run.to) != run.digest)
            return std::nullopt;
    return MergePlan{cut->order, cut->unstored};
}

// Copies the unstored lines of the day's text into the new one at their
// places, each run read from where it starts.
class UnstoredCopier {
public:
    UnstoredCopier(std::string dayText, std::vector<UnstoredRun> runs) : dayText_(std::move(dayText)), runs_(std::move(runs)) {}
    // Writes every run that stands before the stored report `index` (all that
    // are left for npos).
    void CopyBefore(std::size_t index, LineWriter& out)
    {
        for (; next_ < runs_.size() && runs_[next_].after <= index; ++next_) {
            const UnstoredRun& run = runs_[next_];
            LineReader reader(dayText_, run.from);
            bool lineEnds = true;
            while (reader.Offset() < run.to && reader.ReadLinePart(part_, lineEnds, kLinePart)) {
                out.WritePart(part_);
                if (lineEnds)
                    out.EndLine();
            }
        }
    }

private:
    std::string dayText_;
    std::vector<UnstoredRun> runs_;
    std::size_t next_ = 0;
    std::string part_;
};

// A report file of the base folder as the merge reads it: the entry of
// exactly that name (as the split made it), else one that matches it without
// regard to case; `path` gets the path looked at. None when no regular file
// is there.
std::optional<InFile> OpenReportFile(const std::string& baseFolder, const std::string& name, std::string& path)
{
    path = baseFolder + name;
    if (std::optional<InFile> file = InFile::IfRegular(path))
        return file;
    path = CaselessPath(baseFolder, name);
    if (path == baseFolder + name)
        return std::nullopt;
    return InFile::IfRegular(path);
}

// Deletes a report file of the base folder, found as OpenReportFile finds
// it; one that is not there is an error unless it may be missing.
void DeleteReportFile(const std::string& baseFolder, const std::string& name, bool mayBeMissing)
{
    if (DeleteFileIfThere(baseFolder + name))
        return;
    const std::string path = CaselessPath(baseFolder, name);
    if (path != baseFolder + name && DeleteFileIfThere(path))
        return;
    if (!mayBeMissing)
        throw FileError("delete", path, ENOENT);
}

}  // namespace

void LoadScheduleList(const std::string& baseFolder, std::vector<std::string>& scheduleLines)
{
    LineReader reader(CaselessPath(baseFolder, kScheduleList));
    scheduleLines.clear();
    std::string line;
    while (scheduleLines.size() < kMaxScheduleLines && reader.ReadLine(line)) {
        if (line.size() > kMaxScheduleLineLength)
            line.resize(kMaxScheduleLineLength);
        scheduleLines.push_back(line);
    }
}

std::string TwinName(std::string_view name)
{
    if (name.size() < 3)
        return {};
    std::string twin(name);
    twin[2] = '~';
    return twin;
}

bool IsUsableReportName(std::string_view name)
{
    if (name.size() < 3 || name.size() > kMaxReportNameLength)
        return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return false;
    if (name == "." || name == ".." || name[2] == '~')
        return false;
    return !IsOwnName(name) && !IsOwnName(TwinName(name));
}

std::string MarkerName(std::string_view line)
{
    // Two plain searches: a search for either byte would test every byte of
    // the line against both, one call per byte.
    if (line.find('\x0C') == std::string_view::npos && line.find('\x02') == std::string_view::npos)
        return {};
    std::size_t at = line.find('@');
    if (at == std::string_view::npos)
        return {};
    std::size_t end = at + 1;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32)
        ++end;
    return std::string(line.substr(at + 1, end - at - 1));
}

void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, Progress& progress)
{
    SplitDayText(baseFolder, reportNames, scheduleLines, nullptr, nullptr, progress);
}

void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, const PlainLimit& plainLimit, DayTextCut* cut,
                  Progress& progress)
{
    reportNames.clear();
    LoadScheduleList(baseFolder, scheduleLines);

    const std::string dayText = CaselessPath(baseFolder, kDayText);
    // The text as it is read: a text that changes meanwhile is not the one
    // the notes below are of.
    const FileStamp read = StampOf(dayText);
    progress.Begin({"Counting the reports", 0, false});
    const std::vector<std::string> markers = ReadMarkerNames(dayText, progress);
    progress.Begin({"Splitting {done} of {total} reports", markers.size(), false});
    ReportCut plan(markers);
    LineReader reader(dayText);
    std::vector<UnstoredRun> unstored;
    std::vector<std::string> made;
    try {
        // While the split waits for the files to be made, progress is told
        // again where it stands, which lets a window answer meanwhile.
        ProgressAgain told(progress);
        ReportFilesSink files(baseFolder, dayText, made, plainLimit, [&told] { told.Again(); });
        WalkDayText(reader, plan, files, unstored, told);
        files.Finish();
    } catch (...) {
        // A split that fails part way leaves nothing but the day's text: the
        // report files it made go again (its helpers are done by now).
        for (const std::string& path : made)
            ::unlink(path.c_str());
        throw;
    }
    reportNames = plan.ListedNames();
    if (cut) {
        cut->order = plan.MergeOrder();
        for (UnstoredRun& run : unstored)
            run.digest = DigestOf(dayText, run.from, run.to);
        cut->unstored = std::move(unstored);
        cut->text = StampOf(dayText) == read ? read : FileStamp{};
    }
}

namespace {

// A report file the merge copied, and the other file of its pair: both go
// once the new day's text stands.
struct CopiedReport {
    std::string source;     // the file copied
    std::string otherName;  // the other file of its pair
    bool otherMayBeMissing;
};

// Writes the day's text rebuilt from the report files onto `out` (for E
// reports the twin, which holds the whole report) in the plan's order, with
// the lines that no report file holds taken from the old day's text at their
// places. Returns the files each copied report leaves behind; nothing is
// deleted here.
std::vector<CopiedReport> WriteMergedDay(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                                         const std::string& dayText, MergePlan plan, LineWriter& out)
{
    // `gone` holds every file that counts as deleted from the moment its
    // report was copied, so a name listed twice (or in another case) is
    // copied once, at its first place. Files are told apart by their names
    // without regard to case.
    std::vector<CopiedReport> copied;
    std::set<std::string> gone;

    // The lines that no report file holds (a marker whose name cannot name
    // files, a report issued again before its last issue, names past the
    // 1024th) come back from the old day's text at their places.
    UnstoredCopier unstored(dayText, std::move(plan.unstored));
    for (std::size_t place = 0; place < plan.order.size(); ++place) {
        unstored.CopyBefore(place, out);
        if (plan.order[place] == std::string::npos)
            continue;
        const std::string& name = reportNames[plan.order[place]];
        if (!IsUsableReportName(name))
            continue;
        const bool fullFromTwin = MergedFromTwin(name);
        std::string sourceName = fullFromTwin ? TwinName(name) : name;
        std::string otherName = fullFromTwin ? name : TwinName(name);
        if (gone.count(CaseFolded(sourceName)))
            continue;
        // A report whose file went missing during the run comes back from the
        // other file of its pair (for an E report the shortened one).
        std::string source;
        std::optional<InFile> file = OpenReportFile(baseFolder, sourceName, source);
        const bool fromOther = !file;
        if (fromOther) {
            if (gone.count(CaseFolded(otherName)))
                continue;
            std::optional<InFile> otherFile = OpenReportFile(baseFolder, otherName, source);
            if (!otherFile)
                continue;
            file.emplace(std::move(*otherFile));
            std::swap(sourceName, otherName);
        }
        LineReader reader(std::move(*file));
        CopyLines(reader, out);
        gone.insert(CaseFolded(sourceName));
        gone.insert(CaseFolded(otherName));
        copied.push_back({source, otherName, fromOther});
    }
    unstored.CopyBefore(std::string::npos, out);
    return copied;
}

// The day's text held open while a new one replaces it, so that freeing the
// old one's blocks (most of what the replace costs, and more the larger it
// is) happens when it is let go, beside the deletes, not in the rename.
// Nothing when it cannot be opened: it is then freed in the rename.
std::optional<InFile> HeldOpen(const std::string& path)
{
    try {
        return InFile::IfRegular(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The merge plan for the day's text as it stands: the split's notes when
// they hold for it, else read from it.
MergePlan PlanFor(const std::string& dayText, const std::vector<std::string>& reportNames, const DayTextCut* cut)
{
    if (std::optional<MergePlan> noted = PlanFromNotes(dayText, StampOf(dayText), reportNames, cut))
        return std::move(*noted);
    return ReadMergePlan(dayText, reportNames);
}

}  // namespace

void WriteMergedDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                        const std::string& path, const DayTextCut* cut)
{
    const std::string dayText = CaselessPath(baseFolder, kDayText);
    LineWriter out(path, OutFile::Replace::Atomically);
    WriteMergedDay(baseFolder, reportNames, dayText, PlanFor(dayText, reportNames, cut), out);
    out.Commit();
}

void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames)
{
    MergeDayText(baseFolder, reportNames, nullptr);
}

void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames, const DayTextCut* cut)
{
    std::string dayText = CaselessPath(baseFolder, kDayText);
    if (!StampOf(dayText).exists)
        return;

    LineWriter out(dayText, OutFile::Replace::Atomically);
    const std::vector<CopiedReport> toDelete =
        WriteMergedDay(baseFolder, reportNames, dayText, PlanFor(dayText, reportNames, cut), out);
    std::optional<InFile> replaced = HeldOpen(dayText);
    out.Commit();

    // Every report file is deleted that can be, by a few helpers and the
    // merge itself side by side (a run of reports each); the failures are
    // told once, at the end, the first in the reports' order first. The
    // replaced day's text is freed first, by one of the helpers.
    std::vector<std::pair<std::size_t, FileError>> found;
    std::mutex foundLock;
    {
        FileJobs deleters(kReportDeleters, 0);
        deleters.Add([&replaced] { replaced.reset(); }, 0);
        for (std::size_t from = 0; from < toDelete.size(); from += kDeletesAtOnce) {
            const std::size_t to = std::min(toDelete.size(), from + kDeletesAtOnce);
            deleters.Add([&, from, to] {
                for (std::size_t i = from; i < to; ++i) {
                    auto keep = [&](std::size_t order, const FileError& e) {
                        std::lock_guard<std::mutex> lock(foundLock);
                        found.emplace_back(order, e);
                    };
                    try {
                        DeleteFile(toDelete[i].source);
                    } catch (const FileError& e) {
                        keep(2 * i, e);
                    }
                    try {
                        DeleteReportFile(baseFolder, toDelete[i].otherName, toDelete[i].otherMayBeMissing);
                    } catch (const FileError& e) {
                        keep(2 * i + 1, e);
                    }
                }
            }, 0);
        }
        deleters.Finish();
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FileError> failures;
    for (auto& [order, e] : found)
        failures.push_back(std::move(e));
    if (failures.size() == 1)
        throw failures.front();
    if (!failures.empty()) {
        std::string text = failures.front().what();
        text += "\n(" + std::to_string(failures.size() - 1) + " more report files could not be deleted.)";
        throw FileError::WithMessage(text, failures.front().path());
    }
}

}  // namespace fv
