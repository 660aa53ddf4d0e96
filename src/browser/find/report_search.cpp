#include "browser/find/report_search.hpp"

#include "platform/core/byte_scan.hpp"
#include "platform/core/cp437.hpp"
#include "platform/core/files.hpp"
#include "platform/core/view_text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace fv {

namespace {

// The lower-case form of an upper-case letter of the scripts code page 437
// has letters of, or 0.
char32_t LowerCaseOf(char32_t ch)
{
    if (ch >= U'A' && ch <= U'Z')
        return ch + 0x20;
    if (ch >= 0x00C0 && ch <= 0x00DE && ch != 0x00D7)  // Latin-1 letters, not the sign ×
        return ch + 0x20;
    if (ch >= 0x0391 && ch <= 0x03A9 && ch != 0x03A2)  // Greek capitals
        return ch + 0x20;
    return 0;
}

const std::array<unsigned char, 256>& FoldTable()
{
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[b] = static_cast<unsigned char>(b);
            if (char32_t lower = LowerCaseOf(Cp437ToUnicode(static_cast<unsigned char>(b)))) {
                int folded = UnicodeToCp437(lower);
                if (folded >= 0)
                    t[b] = static_cast<unsigned char>(folded);
            }
        }
        return t;
    }();
    return table;
}

void FoldInto(std::string_view from, std::string& to)
{
    const auto& table = FoldTable();
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        to[i] = static_cast<char>(table[static_cast<unsigned char>(from[i])]);
}

// The part of a long line a found line keeps: some context before the hit.
constexpr std::size_t kContextBefore = 40;

}  // namespace

unsigned char FoldCase(unsigned char byte)
{
    return FoldTable()[byte];
}

TextFinder::TextFinder(std::string_view needle)
{
    if (needle.find_first_of("\r\n") != std::string_view::npos)
        return;
    FoldInto(needle, needle_);
    // For each length k of a matched start of the text, the length of its
    // longest proper end that is also a start: where a mismatch goes on from,
    // so no byte of a line is looked at more than twice.
    fallback_.assign(needle_.size() + 1, 0);
    if (!needle_.empty()) {
        // The bytes that compare as the first and as the last byte; at most
        // four of each (a letter has two or three forms).
        auto bytesOf = [](unsigned char folded, std::array<unsigned char, 4>& bytes) {
            std::size_t count = 0;
            for (int b = 0; b < 256; ++b) {
                if (FoldTable()[b] != folded)
                    continue;
                if (count == bytes.size())
                    return false;
                bytes[count++] = static_cast<unsigned char>(b);
            }
            for (std::size_t i = count; i < bytes.size(); ++i)
                bytes[i] = bytes[0];
            return count > 0;
        };
        scansWide_ = bytesOf(static_cast<unsigned char>(needle_.front()), firstBytes_) &&
                     bytesOf(static_cast<unsigned char>(needle_.back()), lastBytes_);
    }
    for (std::size_t k = 1, matched = 0; k < needle_.size(); ++k) {
        while (matched > 0 && needle_[k] != needle_[matched])
            matched = fallback_[matched];
        if (needle_[k] == needle_[matched])
            ++matched;
        fallback_[k + 1] = matched;
    }
}

const std::vector<std::size_t>& TextFinder::HitsIn(std::string_view line)
{
    columns_.clear();
    if (needle_.empty() || line.size() < needle_.size())
        return columns_;
    FoldInto(line, folded_);
    // Linear in the line whatever the text: a hit starts the search afresh
    // after it, so hits never overlap.
    const std::size_t length = needle_.size();
    std::size_t matched = 0;
    for (std::size_t i = 0; i < folded_.size(); ++i) {
        while (matched > 0 && folded_[i] != needle_[matched])
            matched = fallback_[matched];
        if (folded_[i] == needle_[matched])
            ++matched;
        if (matched == length) {
            columns_.push_back(i + 1 - length);
            matched = 0;
        }
    }
    return columns_;
}

std::size_t TextFinder::NextStart(std::string_view text, std::size_t from) const
{
    const auto& table = FoldTable();
    const std::size_t length = needle_.size();
    for (;; ++from) {
        from = FindPairStart(text.data(), text.size(), from, length, firstBytes_, lastBytes_);
        if (from == text.size())
            return from;
        std::size_t k = 1;
        while (k + 1 < length && table[static_cast<unsigned char>(text[from + k])] == static_cast<unsigned char>(needle_[k]))
            ++k;
        if (k + 1 >= length)
            return from;
    }
}

std::vector<TextHit> FindInText(std::string_view text, std::string_view needle)
{
    std::vector<TextHit> hits;
    TextFinder finder(needle);
    if (finder.empty())
        return hits;
    std::size_t line = 0;
    for (std::size_t start = 0;; ++line) {
        std::size_t end = text.find('\n', start);
        std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        for (std::size_t column : finder.HitsIn(part))
            hits.push_back({line, column});
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return hits;
}

HitStep StepHit(int count, int current, bool forward)
{
    if (count <= 0)
        return {};
    if (current < 0 || current >= count)
        return {forward ? 0 : count - 1, false};
    if (forward)
        return current + 1 < count ? HitStep{current + 1, false} : HitStep{0, true};
    return current > 0 ? HitStep{current - 1, false} : HitStep{count - 1, true};
}

namespace {

// Records the lines with hits of one report into the day's hits.
class HitLines {
public:
    HitLines(DayHits& day, ReportHits& report, std::size_t listedLines) : day_(day), report_(report), listed_(listedLines) {}

    // A line of the report (its number from 1) with `hits` hits, the first
    // at `column`.
    void Add(std::size_t number, std::string_view line, std::size_t column, std::size_t hits)
    {
        if (day_.lineCount < listed_) {
            FoundLine found;
            found.lineNumber = number;
            found.column = column;
            found.hitsBefore = report_.hitCount;
            if (line.size() > kFoundLineLength) {
                std::size_t from = found.column > kContextBefore ? found.column - kContextBefore : 0;
                found.textFrom = std::min(from, line.size() - kFoundLineLength);
            }
            found.text = std::string(line.substr(found.textFrom, kFoundLineLength));
            report_.lines.push_back(std::move(found));
        } else {
            day_.cut = true;
        }
        ++day_.lineCount;
        report_.hitCount += hits;
    }

private:
    DayHits& day_;
    ReportHits& report_;
    std::size_t listed_;
};

// A report file that is whole written lines, held in memory: the hits are
// looked for over the whole text at once, and the lines counted only up to
// each line with hits.
void FindInWrittenLines(std::string_view text, const TextFinder& finder, HitLines& lines)
{
    const std::size_t length = finder.length();
    std::size_t number = 1, counted = 0;
    for (std::size_t start = finder.NextStart(text, 0); start < text.size();) {
        number += CountByte(text.data() + counted, start - counted, '\n');
        counted = start;
        const std::size_t lineStart = LineStartIn(text.data(), start);
        const std::size_t lineEnd = text.find('\r', start);
        std::size_t hits = 0, next = start;
        while (next < lineEnd) {
            ++hits;
            next = finder.NextStart(text, next + length);
        }
        lines.Add(number, text.substr(lineStart, lineEnd - lineStart), start - lineStart, hits);
        start = next;
    }
}

// Reports this large or larger are read line by line instead of held whole.
constexpr std::uint64_t kHeldReportBytes = 4u << 20;

}  // namespace

LineExcerpt ExcerptAround(std::size_t textLength, std::size_t hitColumn, std::size_t hitLength, std::size_t width)
{
    if (textLength <= width)
        return {0, textLength, false, false};
    if (width < 3)
        return {std::min(hitColumn, textLength - width), width, false, false};
    // A third of the room left by the hit goes before it.
    const std::size_t room = width - 2;
    const std::size_t before = room > hitLength ? (room - hitLength) / 3 : 0;
    const std::size_t from = hitColumn > before ? hitColumn - before : 0;
    if (from == 0)
        return {0, width - 1, false, true};
    if (from + width - 1 >= textLength)
        return {textLength - (width - 1), width - 1, true, false};
    return {from, room, true, true};
}

DayHits FindInReports(const std::string& baseFolder, const std::vector<std::string>& names, std::string_view needle,
                      std::size_t listedLines)
{
    DayHits day;
    day.needle = std::string(needle);
    TextFinder finder(needle);
    if (finder.empty())
        return day;
    std::string line, held;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        std::string path = CaselessPath(baseFolder, name);
        const FileStamp stamp = StampOf(path);
        if (!stamp.exists)
            continue;
        ReportHits report;
        report.name = name;
        HitLines lines(day, report, listedLines);
        bool found = false;
        // A report of written lines that the viewer shows whole (no line
        // longer than it shows) is looked through at once; any other is read
        // line by line as the viewer shows it.
        if (finder.ScansWide() && static_cast<std::uint64_t>(stamp.size) < kHeldReportBytes) {
            InFile in(path);
            held.resize(static_cast<std::size_t>(stamp.size) + 1);
            held.resize(in.Read(held.data(), held.size()));
            if (WrittenLinesLength(held.data(), held.size()) == held.size() &&
                LongestWrittenLine(held.data(), held.size()) <= kViewerLineChars) {
                FindInWrittenLines(held, finder, lines);
                found = true;
            }
        }
        if (!found) {
            ViewLineReader reader(path);
            for (std::size_t number = 1; reader.ReadLine(line); ++number) {
                const std::vector<std::size_t>& columns = finder.HitsIn(line);
                if (!columns.empty())
                    lines.Add(number, line, columns.front(), columns.size());
            }
        }
        if (report.hitCount == 0)
            continue;
        day.hitCount += report.hitCount;
        day.reports.push_back(std::move(report));
    }
    return day;
}

}  // namespace fv
