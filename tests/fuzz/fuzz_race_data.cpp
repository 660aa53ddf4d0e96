// The race-data decoder on any file: the day's text it writes is as long as
// the header's record count says (the count is kept small here, so that one
// input stays quick) and is, byte by byte, what the decoding written out
// plainly gives (the marker state carried from record to record, the last
// record repeated when the file has fewer than its count) and what the same
// file decoded in memory gives; a file too short for a header is a file
// error that leaves the previous day's text whole.
#include "fuzz_support.hpp"
#include "intake/race_data.hpp"
#include "platform/core/errors.hpp"

#include <algorithm>

using namespace fv;

namespace {

std::string ModelDecode(const std::string& file, const std::string& userId, std::size_t count)
{
    std::string id = userId.substr(0, 4);
    id.resize(4, '0');
    const std::size_t records = file.size() / kRaceRecordSize;
    std::string text;
    bool running = false;
    int position = 0;
    for (std::size_t r = 1; r <= count; ++r) {
        const std::size_t from = std::min(r, records - 1) * kRaceRecordSize;
        for (std::size_t i = 0; i < kRaceRecordSize; ++i) {
            const unsigned char d = DecodeByte(static_cast<unsigned char>(file[from + i]));
            if (d == 0x01) {
                running = true;
                position = 1;
            }
            if (running) {
                text.push_back(id[position - 1]);
                if (++position > 4)
                    running = false;
            } else {
                text.push_back(static_cast<char>(d));
            }
        }
    }
    return text;
}

}  // namespace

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
    FV_FUZZ_CHECK(day == ModelDecode(file, id, count));
    FV_FUZZ_CHECK(DecodeRaceBytes(file, id) == day);
    return 0;
}
