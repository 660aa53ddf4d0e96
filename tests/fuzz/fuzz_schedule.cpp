// The schedule list read, chosen, written and printed, on a list of any bytes
// and report names of any bytes, under any line counts. The list holds the
// file's first 511 lines, each cut to 63 bytes; the checked tracks choose a
// subsequence of it, which the list file keeps exactly; the print draws every
// chosen line once, in order, under a heading on each page or column, no more
// lines to a page than the fit gives, each starting on a 600-dpi page.
#include "fuzz_support.hpp"
#include "intake/report_split.hpp"
#include "schedule/schedule_fit.hpp"
#include "schedule/schedule_printer.hpp"
#include "support/recording_canvas.hpp"

#include <algorithm>

using namespace fv;

namespace {

std::string_view Code(std::string_view text, std::size_t first)
{
    return text.size() < first ? std::string_view() : text.substr(first - 1, 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint16_t optimum = data[0], maximum = data[1];
    const bool twoUp = data[2] & 1;
    std::string_view rest = fuzz::AsText(data + 3, size - 3);
    const std::size_t split = std::min(rest.find('\xFF'), rest.size());
    const std::string_view list = rest.substr(0, split);
    const std::vector<std::string> names =
        split < rest.size() ? fuzz::SplitAtLf(rest.substr(split + 1)) : std::vector<std::string>{};
    const std::string& base = fuzz::Base();
    fuzz::WriteBytes(base + "SimoDump.LST", list);

    std::vector<std::string> lines;
    LoadScheduleList(base, lines);
    std::vector<std::string> model = fuzz::ModelLines(list);
    if (model.size() > kMaxScheduleLines)
        model.resize(kMaxScheduleLines);
    for (std::string& line : model)
        line = line.substr(0, kMaxScheduleLineLength);
    FV_FUZZ_CHECK(lines == model);

    const std::vector<std::string> chosen = SelectScheduleLines(lines, names);
    std::size_t next = 0;
    for (const std::string& line : lines) {
        const bool checked = std::any_of(names.begin(), names.end(),
                                         [&](const std::string& name) { return Code(name, 4) == Code(line, 20); });
        if (checked) {
            FV_FUZZ_CHECK(next < chosen.size() && chosen[next] == line);
            ++next;
        }
    }
    FV_FUZZ_CHECK(next == chosen.size());
    WriteScheduleList(base, chosen);
    std::vector<std::string> again;
    LoadScheduleList(base, again);
    FV_FUZZ_CHECK(again == chosen);

    RecordingCanvas canvas;
    int asked = 0;
    const bool printed = PrintScheduleList(base, optimum, maximum, "Simulcast", [&] { ++asked; return twoUp; }, canvas);
    FV_FUZZ_CHECK(printed == !chosen.empty());
    if (!printed) {
        FV_FUZZ_CHECK(canvas.calls.empty());
        return 0;
    }
    const ScheduleFit fit = FitSchedulePage(optimum, maximum, static_cast<std::uint16_t>(chosen.size()));
    FV_FUZZ_CHECK(fit.linesPerPage >= 32 && fit.linesPerPage <= 64 && fit.linesPerPage % 4 == 0);
    FV_FUZZ_CHECK(fit.format != ScheduleFormat::OnePage || chosen.size() <= fit.linesPerPage);
    FV_FUZZ_CHECK(fit.format != ScheduleFormat::TwoPages || chosen.size() <= 2u * fit.linesPerPage);
    FV_FUZZ_CHECK(asked == 0 || fit.format == ScheduleFormat::TwoPages);

    // Column by column: a heading, then at most linesPerPage lines.
    std::size_t drawn = 0, inColumn = 0, columns = 0;
    int points = 0;
    for (const CanvasCall& call : canvas.calls) {
        if (call.kind == CanvasCall::Font)
            points = call.points;
        if (call.kind != CanvasCall::Text)
            continue;
        if (points != 12) {
            FV_FUZZ_CHECK(call.text == "Simulcast");
            ++columns;
            inColumn = 0;
            continue;
        }
        FV_FUZZ_CHECK(columns > 0 && ++inColumn <= fit.linesPerPage);
        FV_FUZZ_CHECK(drawn < chosen.size());
        const std::string& line = chosen[drawn++];
        FV_FUZZ_CHECK(call.text == std::string(8, ' ') + (line.size() < 9 ? std::string() : line.substr(8, 32)));
        FV_FUZZ_CHECK(call.y >= 0 && call.y < canvas.PageHeight());
        FV_FUZZ_CHECK(call.x == 0 || call.x == canvas.PageWidth() / 2);
    }
    FV_FUZZ_CHECK(drawn == chosen.size());
    FV_FUZZ_CHECK(columns == (chosen.size() + fit.linesPerPage - 1) / fit.linesPerPage);
    return 0;
}
