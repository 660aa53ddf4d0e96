// The odds rescaler on any report: lines are only dropped or rewritten at
// their length, in order; the report file is rewritten whole (or left as it
// was on a failure) with what followed a 0x1A carried over, and the work file
// never stays behind.
#include "browser/editor/odds_rescaler.hpp"
#include "fuzz_support.hpp"
#include "platform/core/errors.hpp"

#include <vector>

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines = fuzz::SplitAtLf(fuzz::AsText(data, size));
    std::vector<std::string> out = RescaleOddsLines(lines);
    FV_FUZZ_CHECK(out.size() <= lines.size());
    // Lines are only ever dropped, or rewritten in place at the same length.
    std::size_t at = 0;
    for (const std::string& l : out) {
        while (at < lines.size() && lines[at].size() != l.size())
            ++at;
        FV_FUZZ_CHECK(at < lines.size());
        ++at;
    }

    const std::string& base = fuzz::Base();
    fuzz::WriteBytes(base + "A01Kee", fuzz::AsText(data, size));
    try {
        RescaleOdds(base, "A01Kee");
    } catch (const FileError&) {
        FV_FUZZ_CHECK(fuzz::ReadBytes(base + "A01Kee") == std::string(fuzz::AsText(data, size)));
    }
    std::string_view in = fuzz::AsText(data, size);
    std::size_t end = in.find('\x1A');
    if (end != std::string_view::npos) {
        std::string after(in.substr(end));
        std::string now = fuzz::ReadBytes(base + "A01Kee");
        FV_FUZZ_CHECK(now.size() >= after.size() && now.compare(now.size() - after.size(), after.size(), after) == 0);
    }
    FV_FUZZ_CHECK(!std::filesystem::exists(base + "Furlview.TMP"));
    return 0;
}
