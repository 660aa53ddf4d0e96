#include "intake/report_files.hpp"

#include "platform/core/byte_scan.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"
#include "state/report_kinds.hpp"

#include <array>
#include <cstring>
#include <map>
#include <memory>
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

// The two files of the report being cut out of the day's text.
struct ReportPair {
    ReportPair(const std::string& plain, const std::string& twin) : plainFile(plain), twinFile(twin) {}
    void WritePart(std::string_view bytes)
    {
        plainFile.WritePart(bytes);
        twinFile.WritePart(bytes);
    }
    void EndLine()
    {
        plainFile.EndLine();
        twinFile.EndLine();
    }
    void Close()
    {
        plainFile.Commit();
        twinFile.Commit();
    }
    LineWriter plainFile;
    LineWriter twinFile;
};


// The lines of the day's text pass through in parts of this size; a line
// longer than kHeldLineBytes waits for its end in a file beside the day's
// text (a marker byte may stand anywhere in it), so memory stays bounded
// whatever the length of a line.
constexpr std::size_t kLinePart = 64 * 1024;
constexpr std::size_t kHeldLineBytes = 1024 * 1024;

// The marker name of a line fed in parts, as MarkerName would find it in the
// whole line; a name longer than a report name may be is kept one byte too
// long, which is enough to refuse it.
class MarkerScan {
public:
    void Feed(std::string_view part)
    {
        if (!marked_ && part.find_first_of(std::string_view("\x0C\x02", 2)) != std::string_view::npos)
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
class ReportCut {
public:
    enum class Place { BeforeFirstMarker, Report, Nowhere };

    // Takes the marker name of the next line (empty for a line that is no
    // marker) and tells whether that line starts a new report file. A usable
    // name starts one unless its files would be those of another report (two
    // names that differ only in their third character share one twin: the
    // lines stay where the open ones go), the same name stood before in any
    // case, or 1024 names are stored; any other marker sends its lines nowhere.
    bool Line(const std::string& name)
    {
        if (name.empty())
            return false;
        std::string folded = CaseFolded(name);
        bool usable = IsUsableReportName(name);
        if (usable) {
            auto owner = twinOwners_.find(CaseFolded(TwinName(name)));
            if (owner != twinOwners_.end() && owner->second != folded)
                return false;
        }
        if (usable && !stored_.count(folded) && stored_.size() < kMaxReportNames) {
            stored_.insert(folded);
            twinOwners_.emplace(CaseFolded(TwinName(name)), folded);
            place_ = Place::Report;
            return true;
        }
        place_ = Place::Nowhere;
        return false;
    }
    Place place() const { return place_; }
    // How many report files have been started.
    std::size_t started() const { return stored_.size(); }

private:
    Place place_ = Place::BeforeFirstMarker;
    std::set<std::string> stored_;                    // the stored names, case folded
    std::map<std::string, std::string> twinOwners_;   // folded twin -> folded name
};

// Reads one whole line in parts, feeding each part to the scan; `each` gets
// every part. Returns false at the end of the text.
template <class Each>
bool ReadScannedLine(LineReader& reader, MarkerScan& scan, std::string& part, Each each)
{
    bool lineEnds = true;
    if (!reader.ReadLinePart(part, lineEnds, kLinePart))
        return false;
    for (;;) {
        scan.Feed(part);
        each(part, lineEnds);
        if (lineEnds || !reader.ReadLinePart(part, lineEnds, kLinePart))
            return true;
    }
}

// A run of lines of the day's text that no report file holds: lines
// [firstLine, endLine), standing after the first `after` stored reports.
struct UnstoredRun {
    std::size_t after;
    std::size_t firstLine, endLine;
};

std::vector<UnstoredRun> UnstoredRuns(const std::string& dayText)
{
    std::vector<UnstoredRun> runs;
    LineReader reader(dayText);
    ReportCut cut;
    MarkerScan scan;
    std::string part;
    for (std::size_t line = 0; ReadScannedLine(reader, scan, part, [](const std::string&, bool) {}); ++line) {
        cut.Line(scan.Name());
        scan = MarkerScan();
        if (cut.place() != ReportCut::Place::Nowhere)
            continue;
        if (!runs.empty() && runs.back().endLine == line && runs.back().after == cut.started())
            ++runs.back().endLine;
        else
            runs.push_back({cut.started(), line, line + 1});
    }
    return runs;
}

// Copies the unstored runs of the day's text into the new one at their
// places, reading the old text once, front to back.
class UnstoredCopier {
public:
    UnstoredCopier(const std::string& dayText, std::vector<UnstoredRun> runs)
        : runs_(std::move(runs))
    {
        if (!runs_.empty())
            reader_ = std::make_unique<LineReader>(dayText);
    }
    // Writes every run that stands before the stored report `index` (all that
    // are left for npos).
    void CopyBefore(std::size_t index, LineWriter& out)
    {
        for (; next_ < runs_.size() && runs_[next_].after <= index; ++next_) {
            const UnstoredRun& run = runs_[next_];
            for (; line_ < run.endLine; ++line_) {
                bool keep = line_ >= run.firstLine;
                MarkerScan scan;
                ReadScannedLine(*reader_, scan, part_, [&](const std::string& part, bool lineEnds) {
                    if (!keep)
                        return;
                    out.WritePart(part);
                    if (lineEnds)
                        out.EndLine();
                });
            }
        }
    }

private:
    std::vector<UnstoredRun> runs_;
    std::unique_ptr<LineReader> reader_;
    std::size_t next_ = 0;
    std::size_t line_ = 0;
    std::string part_;
};

// Whether a whole line of the day's text (its CRs not yet dropped) is a
// marker line, as MarkerName finds it: a form feed or 0x02 in it, and a name
// after its first "@".
constexpr std::array<unsigned char, 4> kPageEnds = {0x0C, 0x02, 0x0C, 0x02};

bool IsMarkerLine(std::string_view line)
{
    if (line.find('\x0C') == std::string_view::npos && line.find('\x02') == std::string_view::npos)
        return false;
    std::size_t at = line.find('@');
    if (at == std::string_view::npos)
        return false;
    while (++at < line.size() && line[at] == '\r') {
    }
    return at < line.size() && static_cast<unsigned char>(line[at]) > 32;
}

// The marker lines of the day's text, counted before the split so that its
// progress can say "of how many". Only the lines that hold a page-ending byte
// (a few in every report) are looked at: the rest of the text is passed over
// a block at a time. A line longer than kHeldLineBytes is judged by its first
// kHeldLineBytes bytes. Progress learns the bytes read.
std::uint64_t CountMarkerLines(const std::string& dayText, Progress& progress)
{
    InFile in(dayText);
    std::vector<char> buffer(kLinePart + kHeldLineBytes);
    std::size_t kept = 0;  // the start of a line carried over from the last block
    std::uint64_t count = 0;
    bool skipToLineEnd = false;  // the rest of a line already judged
    for (;;) {
        const std::size_t got = in.Read(buffer.data() + kept, kLinePart);
        std::string_view text(buffer.data(), kept + got);
        // The day's text ends at 0x1A.
        const std::size_t end = text.find('\x1A');
        const bool last = got == 0 || end != std::string_view::npos;
        text = text.substr(0, end);
        std::size_t from = 0;
        if (skipToLineEnd) {
            const std::size_t lf = text.find('\n');
            from = lf == std::string_view::npos ? text.size() : lf + 1;
            skipToLineEnd = lf == std::string_view::npos;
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
            count += IsMarkerLine(text.substr(lineStart, lineEnd - lineStart));
            at = lineEnd + 1;
        }
        std::string_view rest = text.substr(whole);
        if (last) {
            count += IsMarkerLine(rest);
            return count;
        }
        if (rest.size() >= kHeldLineBytes) {
            count += IsMarkerLine(rest);
            skipToLineEnd = true;
            rest = {};
        }
        if (!rest.empty())
            std::memmove(buffer.data(), rest.data(), rest.size());
        kept = rest.size();
        progress.Advance(in.BytesRead());
    }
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
    LoadScheduleList(baseFolder, scheduleLines);

    std::string dayText = CaselessPath(baseFolder, kDayText);
    progress.Begin({"Counting the reports", 0, false});
    progress.Begin({"Splitting {done} of {total} reports", CountMarkerLines(dayText, progress), false});
    std::uint64_t markers = 0;
    LineReader reader(dayText);
    reportNames.clear();
    ReportCut cut;
    std::unique_ptr<ReportPair> pair;
    LongLine longLine(TemporaryNameFor(dayText + "-line"), dayText);
    std::string held, part;
    bool lineEnds = true;
    while (reader.ReadLinePart(part, lineEnds, kLinePart)) {
        // One line: its first megabyte held, the rest kept in a file.
        MarkerScan scan;
        held.clear();
        for (;;) {
            scan.Feed(part);
            if (longLine.Holds() || held.size() + part.size() > kHeldLineBytes) {
                longLine.Append(held);
                longLine.Append(part);
                held.clear();
            } else {
                held.append(part);
            }
            if (lineEnds || !reader.ReadLinePart(part, lineEnds, kLinePart))
                break;
        }
        std::string name = scan.Name();
        bool starts = cut.Line(name);
        if (pair && (starts || cut.place() != ReportCut::Place::Report)) {
            std::unique_ptr<ReportPair> closing = std::move(pair);
            closing->Close();
        }
        if (starts) {
            pair = std::make_unique<ReportPair>(CaselessPath(baseFolder, name),
                                                CaselessPath(baseFolder, TwinName(name)));
            reportNames.push_back(name);
        }
        if (!name.empty())
            progress.Advance(++markers);
        if (longLine.Holds())
            longLine.CopyTo(pair.get());
        else if (pair)
            pair->WritePart(held);
        if (pair)
            pair->EndLine();
    }
    if (pair)
        pair->Close();
}

namespace {

// A report file the merge copied, and its other file: both go once the new
// day's text stands.
struct CopiedReport {
    std::string source, other;
    bool otherWasMissing;
};

// Writes the day's text rebuilt from the report files onto `out` (for E
// reports the twin, which holds the whole report), with the lines that no
// report file holds taken from the old day's text at their places. Returns
// the files each copied report leaves behind; nothing is deleted here.
std::vector<CopiedReport> WriteMergedDay(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                                         const std::string& dayText, LineWriter& out)
{
    // `gone` holds every file that counts as deleted from the moment its
    // report was copied, so a name listed twice (or in another case) is
    // copied once, at its first place.
    std::vector<CopiedReport> copied;
    std::set<std::string> gone;

    // The lines that no report file holds (a marker whose name cannot name
    // files, the same name again, names past the 1024th) come back from the
    // old day's text at their places.
    UnstoredCopier unstored(dayText, UnstoredRuns(dayText));
    for (std::size_t index = 0; index < reportNames.size(); ++index) {
        unstored.CopyBefore(index, out);
        const std::string& name = reportNames[index];
        if (!IsUsableReportName(name))
            continue;
        bool fullFromTwin = MergedFromTwin(name);
        std::string source = CaselessPath(baseFolder, fullFromTwin ? TwinName(name) : name);
        std::string other = CaselessPath(baseFolder, fullFromTwin ? name : TwinName(name));
        // (A missing file keeps its name as written, so files are told
        // apart without regard to case.)
        if (gone.count(CaseFolded(source)))
            continue;
        // A report whose file went missing during the run comes back from the
        // other file of its pair (for an E report the shortened one).
        bool fromOther = !FileExists(source);
        if (fromOther) {
            if (!FileExists(other) || gone.count(CaseFolded(other)))
                continue;
            std::swap(source, other);
        }
        LineReader reader(source);
        CopyLines(reader, out);
        gone.insert(CaseFolded(source));
        gone.insert(CaseFolded(other));
        copied.push_back({source, other, fromOther});
    }
    unstored.CopyBefore(std::string::npos, out);
    return copied;
}

}  // namespace

void WriteMergedDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames,
                        const std::string& path)
{
    LineWriter out(path, OutFile::Replace::Atomically);
    WriteMergedDay(baseFolder, reportNames, CaselessPath(baseFolder, kDayText), out);
    out.Commit();
}

void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames)
{
    std::string dayText = CaselessPath(baseFolder, kDayText);
    if (!FileExists(dayText))
        return;

    LineWriter out(dayText, OutFile::Replace::Atomically);
    const std::vector<CopiedReport> toDelete = WriteMergedDay(baseFolder, reportNames, dayText, out);
    out.Commit();

    // Every report file is deleted that can be; the failures are told once,
    // at the end.
    std::vector<FileError> failures;
    auto tryDelete = [&failures](const std::string& path, bool mayBeMissing) {
        try {
            if (mayBeMissing)
                DeleteIfExists(path);
            else
                DeleteFile(path);
        } catch (const FileError& e) {
            failures.push_back(e);
        }
    };
    for (const CopiedReport& copied : toDelete) {
        tryDelete(copied.source, false);
        tryDelete(copied.other, copied.otherWasMissing);
    }
    if (failures.size() == 1)
        throw failures.front();
    if (!failures.empty()) {
        std::string text = failures.front().what();
        text += "\n(" + std::to_string(failures.size() - 1) + " more report files could not be deleted.)";
        throw FileError::WithMessage(text, failures.front().path());
    }
}

}  // namespace fv
