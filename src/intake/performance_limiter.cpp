#include "intake/performance_limiter.hpp"

#include "intake/report_names.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"

#include <algorithm>

namespace fv {

namespace {

// The top line of a horse's box: corner, rule, down-tee, rule.
constexpr std::string_view kBoxTop = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
// The bottom line: corner, rule, up-tee, rule, corner.
constexpr std::string_view kBoxBottom =
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";
static_assert(kBoxTop.size() == 17 && kBoxBottom.size() == 23);

constexpr char kVerticalRule = '\xB3';

// The byte at a column counted from 1; 0 past the line's end.
char ByteAt(std::string_view line, std::size_t column)
{
    return column <= line.size() ? line[column - 1] : '\0';
}

}  // namespace

bool IsPerformanceLine(std::string_view line)
{
    return ByteAt(line, 42) == kVerticalRule && ByteAt(line, 64) == kVerticalRule;
}

PerformanceFilter::PerformanceFilter(int n) : n_(std::clamp(n, 1, 14)) {}

bool PerformanceFilter::Keeps(std::string_view line)
{
    // Both box texts begin with a corner byte that no other text of a report
    // line holds often: looked for first, it spares the search of most lines.
    if (line.find('\xDA') != std::string_view::npos && line.find(kBoxTop) != std::string_view::npos) {
        inBox_ = true;
        count_ = 0;
    }
    if (line.find('\xC0') != std::string_view::npos && line.find(kBoxBottom) != std::string_view::npos) {
        inBox_ = false;
        count_ = 0;
    }
    const bool performance = IsPerformanceLine(line);
    if (inBox_ && performance)
        ++count_;
    return !(count_ > n_ || (inBox_ && count_ == n_ && !performance));
}

void LimitPerformances(const std::string& baseFolder, const std::string& name, int n)
{
    std::string plain = name.substr(0, kLimiterLineLength);
    if (!IsUsableReportName(plain))
        return;

    LineReader twin(CaselessPath(baseFolder, TwinName(plain)));
    LineWriter out(CaselessPath(baseFolder, plain), OutFile::Replace::Atomically);
    PerformanceFilter filter(n);
    std::string line, rest;
    bool lineEnds = true;
    while (twin.ReadLinePart(line, lineEnds, kLimiterLineLength)) {
        // Only a line's first 127 bytes are kept; the rest of a longer line,
        // however long, is read past without being held.
        while (!lineEnds)
            twin.ReadLinePart(rest, lineEnds, 64 * 1024);
        if (filter.Keeps(line))
            out.WriteLine(line);
    }
    out.Commit();
}

}  // namespace fv
