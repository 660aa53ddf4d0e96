/*
 * Picks the schedule lines of the checked tracks, saves them as a list file, and later reads that
 * file back to print it. PrintScheduleList prints what the file holds, so WriteScheduleList has to
 * run first for a new selection to appear. The line count goes through FitSchedulePage, and the
 * resulting fit sets the spacing and page breaks in DrawPages, which runs inside DrawDocument.
 */
#include "schedule/schedule_printer.hpp"

#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"

#include <algorithm>

namespace fv {

namespace {

constexpr const char* kScheduleFace = "Courier New";
constexpr int kHeadingPoints = 18;
constexpr int kLinePoints = 12;
constexpr int kHeadingLeft = 525;
constexpr int kHeadingTop = 75;
constexpr int kFirstLineTop = 325;
const std::string kLineIndent(8, ' ');

// Characters first..first+count-1 (1-based) of a text, fewer if it is shorter.
std::string_view Characters(std::string_view text, std::size_t first, std::size_t count)
{
    // Keeps substr from throwing on a short text, since its start must not lie past the end.
    if (text.size() < first)
        return {};
    return text.substr(first - 1, count);
}

std::string_view TrackCodeOfLine(std::string_view line)
{
    return Characters(line, 20, 3);
}

std::string_view TrackCodeOfName(std::string_view name)
{
    return Characters(name, 4, 3);
}

// The printed part of a schedule line: post time, race, track and race kind.
std::string PrintedLine(std::string_view line)
{
    return kLineIndent + std::string(Characters(line, 9, 32));
}

void DrawPages(const std::vector<std::string>& lines, ScheduleFit fit, std::string_view heading,
               const TwoUpQuestion& twoUp, Canvas& canvas)
{
    const auto width = static_cast<std::uint16_t>(canvas.PageWidth());
    const auto height = static_cast<std::uint16_t>(canvas.PageHeight());
    const std::uint16_t perPage = fit.linesPerPage;
    // The divisor leaves room for the gaps: a quarter step after every fourth line makes four
    // lines take 4.25 steps, or 1.0625 each. With a height of 3200 and 32 lines, 3000 / 34 gives a
    // step of 88 and a gap of 22.
    const auto step = static_cast<std::uint16_t>(height * 0.9375 / (perPage * 1.0625));
    const int gap = step / 4;
    const int firstTop = gap / 2 + kFirstLineTop;

    int left = 0;
    int y = firstTop;
    std::uint16_t i = 0;
    for (const std::string& line : lines) {
        // Tested before a line is drawn, not after, so a last page that is exactly full starts no
        // empty one.
        if (i == perPage) {
            i = 0;
            // The question is put only for a two-page fit, and only once the first column is full.
            // Such a fit from FitSchedulePage breaks just once, so left never has to return to 0.
            if (fit.format == ScheduleFormat::TwoPages && twoUp && twoUp())
                left = width >> 1;
            else
                canvas.NewPage();
        }
        if (i == 0) {
            canvas.SetFont(kScheduleFace, kHeadingPoints, true);
            canvas.DrawText(left + kHeadingLeft, kHeadingTop, heading);
            canvas.SetFont(kScheduleFace, kLinePoints, true);
            y = firstTop;
        }
        ++i;
        canvas.DrawText(left, y, PrintedLine(line));
        y += step;
        if (i % 4 == 0)
            y += gap;
    }
}

}  // namespace

std::vector<std::string> SelectScheduleLines(const std::vector<std::string>& scheduleLines,
                                             const std::vector<std::string>& checkedNames)
{
    std::vector<std::string> selected;
    for (const std::string& line : scheduleLines) {
        std::string_view code = TrackCodeOfLine(line);
        // A line is taken once however many names match it, and repeated schedule lines are all
        // kept.
        if (std::any_of(checkedNames.begin(), checkedNames.end(),
                        [code](const std::string& name) { return TrackCodeOfName(name) == code; }))
            selected.push_back(line);
    }
    return selected;
}

void WriteScheduleList(const std::string& baseFolder, const std::vector<std::string>& lines)
{
    LineWriter writer(CaselessPath(baseFolder, kScheduleList), OutFile::Replace::Atomically);
    for (const std::string& line : lines)
        writer.WriteLine(line);
    writer.Commit();
}

void DrawSchedule(const std::vector<std::string>& lines, ScheduleFit fit, std::string_view heading,
                  const TwoUpQuestion& twoUp, Canvas& canvas)
{
    if (lines.empty())
        return;
    DrawDocument(canvas, [&] { DrawPages(lines, fit, heading, twoUp, canvas); });
}

bool PrintScheduleList(const std::string& baseFolder, std::uint16_t optimum, std::uint16_t maximum,
                       std::string_view heading, const TwoUpQuestion& twoUp, Canvas& canvas)
{
    std::vector<std::string> lines = ReadAllLines(CaselessPath(baseFolder, kScheduleList));
    if (lines.empty())
        return false;
    // Capping stops the count from wrapping: 65,540 lines would otherwise become 4 and be fitted
    // to one page. Only the fit uses the capped number; every line is still drawn.
    const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(lines.size(), 0xFFFF));
    DrawSchedule(lines, FitSchedulePage(optimum, maximum, n), heading, twoUp, canvas);
    return true;
}

}  // namespace fv
