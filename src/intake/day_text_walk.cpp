#include "intake/day_text_walk.hpp"

#include "intake/report_names.hpp"
#include "platform/core/byte_scan.hpp"
#include "platform/core/folder_listing.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace fv {

namespace {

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
            const std::size_t start = from + LineStartIn(lines_.data() + from, hit - from);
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

}  // namespace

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

ReportCut::ReportCut(const std::vector<std::string>& markerNames)
{
    std::map<std::string, std::size_t> byFolded;    // folded name -> its report
    std::map<std::string, std::string> twinOwners;  // folded twin -> folded name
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

bool ReportCut::Line(const std::string& name)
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

std::vector<std::string> ReportCut::ListedNames() const
{
    std::vector<std::string> names;
    for (std::size_t i : ListOrder())
        names.push_back(reports_[i].name);
    return names;
}

std::vector<std::string> ReportCut::PlannedNames() const
{
    std::vector<std::string> names;
    for (const Planned& report : reports_)
        names.push_back(report.name);
    return names;
}

std::vector<std::size_t> ReportCut::MergeOrder() const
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

std::vector<std::size_t> ReportCut::ListOrder() const
{
    std::vector<std::size_t> listed = order_;
    std::sort(listed.begin(), listed.end());
    return listed;
}

std::optional<std::uint64_t> FirstMarkerOffset(const std::string& dayText)
{
    // The lines are read as the walk reads them, and a marker found as it finds one.
    LineReader reader(dayText);
    std::string part, name;
    for (;;) {
        const std::uint64_t runAt = reader.Offset();
        if (const std::string_view lines = reader.TakeWrittenLines(); !lines.empty()) {
            if (const std::size_t at = MarkerLines(lines).Next(0, name); at < lines.size())
                return runAt + at;
            continue;
        }
        bool lineEnds = true;
        if (!reader.ReadLinePart(part, lineEnds, kLinePart))
            return std::nullopt;
        MarkerScan scan;
        for (;;) {
            scan.Feed(part);
            if (lineEnds || !reader.ReadLinePart(part, lineEnds, kLinePart))
                break;
        }
        if (!scan.Name().empty())
            return runAt;
    }
}

void WalkDayText(LineReader& reader, ReportCut& cut, DayTextSink& sink, std::vector<UnstoredRun>& unstored,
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

}  // namespace fv
