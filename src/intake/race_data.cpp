#include "intake/race_data.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"

#include <array>
#include <utility>

namespace fv {

CalendarDate DayToDate(std::uint16_t dayNumber)
{
    std::int32_t n = std::int32_t(dayNumber) + 720896;
    std::int32_t t = 4 * n - 1;
    std::int32_t c = t / 146097;
    std::int32_t r = (t % 146097) / 4;
    t = 4 * r + 3;
    std::int32_t year = t / 1461 + 100 * c;
    r = ((t % 1461) + 4) / 4;
    t = 5 * r - 3;
    std::int32_t month = t / 153;
    std::int32_t day = ((t % 153) + 5) / 5;
    if (month < 10) {
        month += 3;
    } else {
        month -= 9;
        year += 1;
    }
    return {std::uint16_t(year), std::uint16_t(month), std::uint16_t(day)};
}

std::string DateText(std::uint16_t dayNumber)
{
    static constexpr std::string_view kWeekdays = "Wed Thu Fri Sat Sun Mon Tue ";
    static constexpr std::string_view kMonths = "Jan-Feb-Mar-Apr-May-Jun-Jul-Aug-Sep-Oct-Nov-Dec-";
    CalendarDate date = DayToDate(dayNumber);
    std::string text(kWeekdays.substr((dayNumber % 7) * 4, 4));
    text += std::to_string(date.day + 100).substr(1);
    text += '-';
    text += kMonths.substr((date.month - 1) * 4, 4);
    text += std::to_string(date.year);
    return text;
}

namespace {

using Record = std::array<unsigned char, kRaceRecordSize>;

// Reads one whole record into `record`; false (record untouched or partly
// overwritten) when fewer than kRaceRecordSize bytes were left.
bool ReadRecord(InFile& in, Record& record)
{
    return in.Read(record.data(), record.size()) == record.size();
}

// Where the data marks a field for the user ID, and how far the field is
// filled; the run carries over from one record to the next.
struct MarkerState {
    bool running = false;
    int position = 0;
};

void DecodeRecord(const Record& in, Record& out, MarkerState& state, const std::string& id)
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        unsigned char d = DecodeByte(in[i]);
        if (d == 0x01) {
            state.running = true;
            state.position = 1;
        }
        if (state.running) {
            out[i] = static_cast<unsigned char>(id[state.position - 1]);
            if (++state.position > 4)
                state.running = false;
        } else {
            out[i] = d;
        }
    }
}

}  // namespace

void DecodeRaceData(const std::string& baseFolder, const std::string& userId,
                    const std::function<void(const std::string&)>& showRaceDate)
{
    std::string id = userId.substr(0, 4);
    id.resize(4, '0');

    InFile in(CaselessPath(baseFolder, kRaceDataFile));
    // Two record buffers: the record being decoded and the one the next read
    // goes into. A read that comes up short leaves the current record in place.
    Record first{}, second{};
    Record* current = &first;
    Record* spare = &second;
    if (!ReadRecord(in, *current))
        throw FileError(in.path(), "Read beyond end of file", true);
    unsigned count = current->at(0) | (unsigned(current->at(1)) << 8);
    auto day = static_cast<std::uint16_t>(current->at(2) | (unsigned(current->at(3)) << 8));
    if (showRaceDate)
        showRaceDate(DateText(day));

    OutFile out(CaselessPath(baseFolder, kDayText), OutFile::Replace::Atomically);
    MarkerState state;
    bool inputEnded = false;
    for (unsigned r = 0; r < count; ++r) {
        // A file with fewer records than its count repeats its last record
        // (the header, when it has none).
        if (!inputEnded) {
            if (ReadRecord(in, *spare))
                std::swap(current, spare);
            else
                inputEnded = true;
        }
        DecodeRecord(*current, *spare, state, id);
        out.Write(spare->data(), spare->size());
    }
    out.Commit();
}

}  // namespace fv
