#pragma once
// Finding a text in the reports as the viewer shows them. The comparison is
// made without regard to case: a byte compares as the code page 437 byte of
// its glyph's lower-case form when the page holds both forms (the ASCII
// letters, the accented Latin letters such as Ä/ä and Ñ/ñ, and the Greek
// pairs Σ/σ and Φ/φ); every other byte compares as itself. A hit lies within
// one line: a text holding a line end finds nothing. Hits on a line are found
// left to right and never overlap.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// The byte `byte` compares as.
unsigned char FoldCase(unsigned char byte);

// A text to look for, folded once; it keeps its working buffers from line to
// line, so looking through many lines allocates nothing per line.
class TextFinder {
public:
    explicit TextFinder(std::string_view needle);

    // Nothing to look for: an empty text or one holding a line end.
    bool empty() const { return needle_.empty(); }
    std::size_t length() const { return needle_.size(); }
    // The columns of the hits in one line (without its line end), left to
    // right; valid until the next call.
    const std::vector<std::size_t>& HitsIn(std::string_view line);
    // Whether NextStart can look through a text: the bytes that compare as
    // the text's first and as its last byte are few enough.
    bool ScansWide() const { return scansWide_; }
    // The first place from `from` on where the text starts in `text` (hits
    // that overlap included), or text.size() when there is none.
    std::size_t NextStart(std::string_view text, std::size_t from) const;

private:
    std::string needle_;
    std::array<unsigned char, 4> firstBytes_{}, lastBytes_{};
    bool scansWide_ = false;
    std::vector<std::size_t> fallback_;
    std::string folded_;
    std::vector<std::size_t> columns_;
};

// A hit in a text: its line (0 for the first) and its column in that line.
struct TextHit {
    std::size_t line = 0;
    std::size_t column = 0;
    bool operator==(const TextHit&) const = default;
};

// Every hit in a text whose lines are separated by LF, in text order.
std::vector<TextHit> FindInText(std::string_view text, std::string_view needle);

// Going from one hit to the next (forward) or the previous one, around the end.
struct HitStep {
    int index = -1;        // -1 when there are no hits
    bool wrapped = false;  // the step went past the last (or first) hit
};
HitStep StepHit(int count, int current, bool forward);

// Find in every report of the list.
struct FoundLine {
    std::size_t lineNumber = 0;  // 1 for the first line of the report
    std::size_t column = 0;      // of the line's first hit
    std::size_t hitsBefore = 0;  // hits of the report on the lines before this one
    std::string text;            // the line; a long line only around its first hit
    std::size_t textFrom = 0;    // the column of the line where `text` starts
};

struct ReportHits {
    std::string name;
    std::size_t hitCount = 0;  // every hit of the report, listed or not
    std::vector<FoundLine> lines;
};

struct DayHits {
    // The reports with hits, in list order; past the listed lines a report
    // keeps its count and no lines.
    std::vector<ReportHits> reports;
    std::size_t hitCount = 0;
    std::size_t lineCount = 0;  // lines with hits, listed or not
    bool cut = false;           // more lines had hits than are listed
};

// The longest part of a line a found line keeps, and the most lines listed.
inline constexpr std::size_t kFoundLineLength = 160;
inline constexpr std::size_t kListedLines = 2000;

// Looks for `needle` in the report files `names` (list items; empty spacer
// items and names whose file is missing are passed over) under `baseFolder`,
// read line by line exactly as the viewer shows them (ViewLineReader: every
// byte, a lone CR and what follows a 0x1A included, long lines and big files
// cut with their marks), in the order of `names`, so a line number and a hit
// count are the viewer's. The files are only read. A file that exists but
// cannot be read throws.
DayHits FindInReports(const std::string& baseFolder, const std::vector<std::string>& names, std::string_view needle,
                      std::size_t listedLines = kListedLines);

}  // namespace fv
