// A file the user names as the day, whatever its bytes: it is refused with a
// file error, or taken with its race date and at least one report name, each
// of which its decoded text really starts a marker line with.
#include "browser/day/day_file.hpp"
#include "fuzz_support.hpp"
#include "intake/race_data.hpp"
#include "platform/core/errors.hpp"

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& base = fuzz::Base();
    fuzz::ClearBase();
    std::string file(fuzz::AsText(data, size));
    // A small record count keeps one input quick.
    if (file.size() >= 2)
        file[1] = 0;
    const std::string path = base + "Data/offered.DAT";
    fuzz::WriteBytes(path, file);
    DayFile day;
    try {
        day = ReadDayFile(path, "0000");
    } catch (const FileError&) {
        return 0;
    }
    FV_FUZZ_CHECK(day.bytes == file);
    FV_FUZZ_CHECK(day.raceDate.size() == 15);
    FV_FUZZ_CHECK(!day.reportNames.empty());
    const RaceDataHeader header = ReadRaceDataHeader(file);
    FV_FUZZ_CHECK(header.recordCount > 0 && file.size() >= (header.recordCount + 1) * kRaceRecordSize);
    const std::string text = DecodeRaceBytes(file, "0000");
    for (const std::string& name : day.reportNames)
        FV_FUZZ_CHECK(text.find("@" + name) != std::string::npos);
    return 0;
}
