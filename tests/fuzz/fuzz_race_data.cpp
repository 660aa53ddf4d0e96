// The race-data decoder on any file: the day's text it writes is as long as
// the header's record count says (the count is kept small here, so that one
// input stays quick) and is what the same file decoded in memory gives, and a
// file too short for a header is a file error that leaves the previous day's
// text whole.
#include "fuzz_support.hpp"
#include "intake/race_data.hpp"
#include "platform/core/errors.hpp"

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& base = fuzz::Base();
    fuzz::ClearBase();
    std::string file(fuzz::AsText(data, size));
    if (file.size() >= 2) {
        file[0] = static_cast<char>(file[0] & 0x0F);
        file[1] = 0;
    }
    fuzz::WriteBytes(base + "Data/Furlview.DAT", file);
    fuzz::WriteBytes(base + "Furlview.TXT", "yesterday\r\n");
    std::string id(fuzz::AsText(data, size > 4 ? 4 : size));
    std::string shown;
    try {
        DecodeRaceData(base, id, [&shown](const std::string& date) { shown = date; });
    } catch (const FileError&) {
        FV_FUZZ_CHECK(file.size() < kRaceRecordSize);
        FV_FUZZ_CHECK(fuzz::ReadBytes(base + "Furlview.TXT") == "yesterday\r\n");
        return 0;
    }
    FV_FUZZ_CHECK(file.size() >= kRaceRecordSize);
    FV_FUZZ_CHECK(shown.size() == 15);
    std::size_t count = static_cast<unsigned char>(file[0]);
    const std::string day = fuzz::ReadBytes(base + "Furlview.TXT");
    FV_FUZZ_CHECK(day.size() == count * kRaceRecordSize);
    FV_FUZZ_CHECK(DecodeRaceBytes(file, id) == day);
    return 0;
}
