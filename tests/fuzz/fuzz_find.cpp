// The find matcher against a plain search: both texts folded byte by byte
// (FoldCase), every start tried left to right, a hit skipping past itself. And
// find in all reports against the viewer: on a report file of any bytes it
// lists exactly the hits that the viewer's text holds, on the viewer's lines
// and at the viewer's columns.
#include "browser/find/report_search.hpp"
#include "fuzz_support.hpp"
#include "platform/core/view_text.hpp"

#include <algorithm>
#include <map>
#include <vector>

using namespace fv;

namespace {

std::string Folded(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return folded;
}

std::vector<TextHit> PlainSearch(std::string_view text, std::string_view needle)
{
    std::vector<TextHit> hits;
    if (needle.empty() || needle.find_first_of("\r\n") != std::string_view::npos)
        return hits;
    const std::string n = Folded(needle);
    const std::vector<std::string> lines = fuzz::SplitAtLf(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string line = Folded(lines[l]);
        for (std::size_t i = 0; i + n.size() <= line.size();) {
            if (line.compare(i, n.size(), n) == 0) {
                hits.push_back({l, i});
                i += n.size();
            } else {
                ++i;
            }
        }
    }
    return hits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t length = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string_view needle = fuzz::AsText(data + 1, length);
    const std::string_view text = fuzz::AsText(data + 1 + length, size - 1 - length);

    const std::vector<TextHit> hits = FindInText(text, needle);
    FV_FUZZ_CHECK(hits == PlainSearch(text, needle));

    const std::string& base = fuzz::Base();
    fuzz::WriteBytes(base + "E01Aqu.RPT", text);
    const std::string shown = ReadViewText(base + "E01Aqu.RPT");
    const std::vector<TextHit> viewHits = FindInText(shown, needle);
    const DayHits day = FindInReports(base, {"", "e01aqu.rpt", "Gone.RPT"}, needle, 1u << 30);
    FV_FUZZ_CHECK(day.hitCount == viewHits.size());
    FV_FUZZ_CHECK(!day.cut);
    if (viewHits.empty()) {
        FV_FUZZ_CHECK(day.reports.empty());
        return 0;
    }
    FV_FUZZ_CHECK(day.reports.size() == 1 && day.reports[0].name == "e01aqu.rpt");
    const ReportHits& report = day.reports[0];
    FV_FUZZ_CHECK(report.hitCount == viewHits.size());
    // The lines with hits, each with its first hit and the hits before it.
    const std::vector<std::string> lines = fuzz::SplitAtLf(shown);
    std::size_t at = 0;
    for (const FoundLine& found : report.lines) {
        FV_FUZZ_CHECK(at < viewHits.size());
        FV_FUZZ_CHECK(found.hitsBefore == at);
        FV_FUZZ_CHECK(found.lineNumber == viewHits[at].line + 1);
        FV_FUZZ_CHECK(found.column == viewHits[at].column);
        const std::string& line = lines[viewHits[at].line];
        FV_FUZZ_CHECK(found.text == line.substr(found.textFrom, kFoundLineLength));
        FV_FUZZ_CHECK(found.textFrom <= found.column && found.column + needle.size() <= found.textFrom + kFoundLineLength);
        while (at < viewHits.size() && viewHits[at].line + 1 == found.lineNumber)
            ++at;
    }
    FV_FUZZ_CHECK(at == viewHits.size());
    return 0;
}
