#include "intake/performance_limiter.hpp"

#include "intake/report_files.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"

#include <algorithm>

namespace fv {

namespace {

// The top line of a horse's box: corner, rule, down-tee, rule.
const std::string kBoxTop = "\xDA" + std::string(8, '\xC4') + "\xC2" + std::string(7, '\xC4');
// The bottom line: corner, rule, up-tee, rule, corner.
const std::string kBoxBottom =
    "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(12, '\xC4') + "\xD9";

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

void LimitPerformances(const std::string& baseFolder, const std::string& name, int n)
{
    n = std::clamp(n, 1, 14);
    std::string plain = name.substr(0, kLimiterLineLength);
    if (!IsUsableReportName(plain))
        return;

    LineReader twin(CaselessPath(baseFolder, TwinName(plain)));
    LineWriter out(CaselessPath(baseFolder, plain), OutFile::Replace::Atomically);
    bool inBox = false;
    int count = 0;
    std::string line, rest;
    bool lineEnds = true;
    while (twin.ReadLinePart(line, lineEnds, kLimiterLineLength)) {
        // Only a line's first 127 bytes are kept; the rest of a longer line,
        // however long, is read past without being held.
        while (!lineEnds)
            twin.ReadLinePart(rest, lineEnds, 64 * 1024);
        if (line.find(kBoxTop) != std::string::npos) {
            inBox = true;
            count = 0;
        }
        if (line.find(kBoxBottom) != std::string::npos) {
            inBox = false;
            count = 0;
        }
        bool performance = IsPerformanceLine(line);
        if (inBox && performance)
            ++count;
        bool drop = count > n || (inBox && count == n && !performance);
        if (!drop)
            out.WriteLine(line);
    }
    out.Commit();
}

}  // namespace fv
