// The combined print file from report files of any bytes, any of them
// checked, one of them missing and unchecked: the checked reports' lines by the text-file
// rules, in list order, each ended by CR LF, none lost or added; a line whose
// first "ID: " starts after position 16 keeps everything up to the four
// characters after it and then carries the stamp, every other line is
// unchanged. The current view's print file is its file's lines unstamped.
#include "fuzz_support.hpp"
#include "printing/print_job.hpp"
#include "state/folder_tree.hpp"

#include <filesystem>

using namespace fv;

namespace {

std::string Stamped(const std::string& line, const PrintStamp& stamp)
{
    const std::size_t at = line.find("ID: ");
    if (at == std::string::npos || at < 16)
        return line;
    return line.substr(0, at + 8) + "    " + stamp.weekday + " " + stamp.time;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string& base = fuzz::Base();
    fuzz::ClearBase();
    LocalTime now{};
    now.isoWeekday = 1 + data[0] % 7;
    now.hour = data[1] % 24;
    now.minute = data[1] % 60;
    now.second = (data[1] * 7) % 60;
    const PrintStamp stamp = MakePrintStamp(now);
    FV_FUZZ_CHECK(stamp.weekday >= '1' && stamp.weekday <= '7' && stamp.time.size() == 8);

    // The reports, separated by 0xFF bytes; every other one checked.
    std::vector<ReportRow> items{{"", false}, {"B01Gone.RPT", false}};
    std::string expected;
    std::string_view rest = fuzz::AsText(data + 2, size - 2);
    for (int i = 0;; ++i) {
        const std::size_t end = std::min(rest.find('\xFF'), rest.size());
        const std::string name = "A0" + std::to_string(i) + "Kee.RPT";
        fuzz::WriteBytes(base + name, rest.substr(0, end));
        const bool checked = ((i + data[0]) & 1) == 0;
        items.push_back({i % 2 ? name : "a0" + name.substr(2), checked});
        if (checked)
            for (const std::string& line : fuzz::ModelLines(rest.substr(0, end)))
                expected += Stamped(line, stamp) + "\r\n";
        if (end == rest.size())
            break;
        rest.remove_prefix(end + 1);
    }
    WritePrintFile(base, items, stamp);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + kPrintFile) == expected);

    const std::string view = base + "A00Kee.RPT";
    WriteViewPrintFile(base, view);
    std::string plain;
    for (const std::string& line : fuzz::ModelLines(fuzz::ReadBytes(view)))
        plain += line + "\r\n";
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + kPrintFile) == plain);
    return 0;
}
