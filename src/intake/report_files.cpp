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
    explicit LongLine(const std::string& path) : path_(path) {}
    ~LongLine()
    {
        try {
            DeleteIfExists(path_);
        } catch (const FileError&) {
        }
    }
    void Append(std::string_view bytes)
    {
        if (!out_)
            out_ = std::make_unique<OutFile>(path_);
        out_->Write(bytes);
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
    std::unique_ptr<OutFile> out_;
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

void LoadSchedule(const std::string& baseFolder, std::vector<std::string>& scheduleLines)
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

// The reports started so far: for each twin file (in upper case), the name
// (in upper case) of the report that owns it.
using StartedTwins = std::map<std::string, std::string>;

// Whether the name's files would be those of another report already started:
// two names that differ only in their third character share one twin. (The
// same name again, in any case, is the same report and starts it anew.)
bool ClashesWithStarted(const std::string& name, const StartedTwins& started)
{
    auto it = started.find(CaseFolded(TwinName(name)));
    return it != started.end() && it->second != CaseFolded(name);
}

// Opens the files of a new report after closing those of the last one. The
// name is recorded only when its files are made. A name whose files belong
// to another report starts nothing: its lines stay in the report that is open.
void OpenReportPair(const std::string& baseFolder, const std::string& name,
                    std::unique_ptr<ReportPair>& pair, std::vector<std::string>& reportNames,
                    StartedTwins& started)
{
    bool usable = IsUsableReportName(name);
    if (usable && ClashesWithStarted(name, started))
        return;
    if (pair) {
        std::unique_ptr<ReportPair> closing = std::move(pair);
        closing->Close();
    }
    if (!usable || reportNames.size() >= kMaxReportNames)
        return;
    pair = std::make_unique<ReportPair>(CaselessPath(baseFolder, name),
                                        CaselessPath(baseFolder, TwinName(name)));
    reportNames.push_back(name);
    started.emplace(CaseFolded(TwinName(name)), CaseFolded(name));
}

}  // namespace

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
    LoadSchedule(baseFolder, scheduleLines);

    std::string dayText = CaselessPath(baseFolder, kDayText);
    progress.Begin({"Counting the reports", 0, false});
    progress.Begin({"Splitting {done} of {total} reports", CountMarkerLines(dayText, progress), false});
    std::uint64_t markers = 0;
    LineReader reader(dayText);
    reportNames.clear();
    StartedTwins started;
    std::unique_ptr<ReportPair> pair;
    LongLine longLine(TemporaryNameFor(dayText + "-line"));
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
        if (!name.empty()) {
            OpenReportPair(baseFolder, name, pair, reportNames, started);
            progress.Advance(++markers);
        }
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

void MergeDayText(const std::string& baseFolder, const std::vector<std::string>& reportNames)
{
    std::string dayText = CaselessPath(baseFolder, kDayText);
    if (!FileExists(dayText))
        return;

    // The files each copied report leaves behind, deleted only once the new
    // day's text is in place. `gone` holds every file that counts as deleted
    // from the moment its report was copied, so a name listed twice (or in
    // another case) is copied once, at its first place.
    struct CopiedReport {
        std::string source, other;
        bool otherWasMissing;
    };
    std::vector<CopiedReport> toDelete;
    std::set<std::string> gone;

    LineWriter out(dayText, OutFile::Replace::Atomically);
    for (const std::string& name : reportNames) {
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
        toDelete.push_back({source, other, fromOther});
    }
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
