#include "intake/race_data.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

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
constexpr std::size_t kRecordsPerWrite = 64;
// Reads are smaller: a block that stays in the cache while it is decoded.
constexpr std::size_t kRecordsPerRead = 16;

// The race-data file read a block of many records at a time. Read fills one
// whole record and says true, or says false (the record untouched) when fewer
// than kRaceRecordSize bytes were left.
class RecordReader {
public:
    explicit RecordReader(InFile& in) : in_(in), buffer_(kRecordsPerRead * kRaceRecordSize) {}

    bool Read(Record& record)
    {
        if (len_ - pos_ < record.size()) {
            std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
            len_ -= pos_;
            pos_ = 0;
            if (!ended_) {
                std::size_t got = in_.Read(buffer_.data() + len_, buffer_.size() - len_);
                ended_ = len_ + got < buffer_.size();
                len_ += got;
            }
            if (len_ < record.size())
                return false;
        }
        std::memcpy(record.data(), buffer_.data() + pos_, record.size());
        pos_ += record.size();
        return true;
    }

private:
    InFile& in_;
    std::vector<unsigned char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
};

// Where the data marks a field for the user ID, and how far the field is
// filled; the run carries over from one record to the next.
struct MarkerState {
    bool running = false;
    int position = 0;
};

// The stored byte that decodes to 0x01, the start of a user ID field.
constexpr unsigned char kStoredMarker = 0xEF;
static_assert(DecodeByte(kStoredMarker) == 0x01);

// A record without a marker decodes byte for byte: plain arithmetic on bytes
// that do not overlap, which the compiler runs over many bytes at a time.
void DecodePlainRecord(const unsigned char* __restrict in, unsigned char* __restrict out)
{
    for (std::size_t i = 0; i < kRaceRecordSize; ++i)
        out[i] = DecodeByte(in[i]);
}

void DecodeRecord(const Record& in, unsigned char* out, MarkerState& state, const std::string& id)
{
    if (!state.running && !std::memchr(in.data(), kStoredMarker, in.size())) {
        DecodePlainRecord(in.data(), out);
        return;
    }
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

std::string FourCharacterId(const std::string& userId)
{
    std::string id = userId.substr(0, 4);
    id.resize(4, '0');
    return id;
}

}  // namespace

RaceDataHeader ReadRaceDataHeader(std::string_view header)
{
    auto byte = [&header](std::size_t i) { return i < header.size() ? static_cast<unsigned char>(header[i]) : 0u; };
    return {byte(0) | (byte(1) << 8), static_cast<std::uint16_t>(byte(2) | (byte(3) << 8))};
}

std::string DecodeRaceBytes(std::string_view fileBytes, const std::string& userId)
{
    const std::string id = FourCharacterId(userId);
    const std::size_t held = fileBytes.size() / kRaceRecordSize;
    if (held == 0)
        return {};
    const unsigned count = ReadRaceDataHeader(fileBytes).recordCount;
    std::string text(std::size_t(count) * kRaceRecordSize, '\0');
    Record record{};
    MarkerState state;
    for (unsigned r = 0; r < count; ++r) {
        // As from the file: past the records held, the last one repeats.
        const std::size_t from = std::min<std::size_t>(r + 1, held - 1);
        std::memcpy(record.data(), fileBytes.data() + from * kRaceRecordSize, kRaceRecordSize);
        DecodeRecord(record, reinterpret_cast<unsigned char*>(text.data()) + std::size_t(r) * kRaceRecordSize,
                     state, id);
    }
    return text;
}

void DecodeRaceData(const std::string& baseFolder, const std::string& userId,
                    const std::function<void(const std::string&)>& showRaceDate, Progress& progress)
{
    const std::string id = FourCharacterId(userId);

    InFile in(CaselessPath(baseFolder, kRaceDataFile));
    RecordReader records(in);
    // Two record buffers: the record being decoded and the one the next read
    // goes into. A read that comes up short leaves the current record in place.
    Record first{}, second{};
    Record* current = &first;
    Record* spare = &second;
    if (!records.Read(*current))
        throw FileError::WithText(in.path(), "Read beyond end of file");
    unsigned count = current->at(0) | (unsigned(current->at(1)) << 8);
    auto day = static_cast<std::uint16_t>(current->at(2) | (unsigned(current->at(3)) << 8));
    if (showRaceDate)
        showRaceDate(DateText(day));

    OutFile out(CaselessPath(baseFolder, kDayText), OutFile::Replace::Atomically);
    // The records are decoded straight into a block of many records, which
    // goes to the file in one piece.
    constexpr std::size_t kBlockSize = kRecordsPerWrite * kRaceRecordSize;
    std::vector<unsigned char> block(kBlockSize);
    std::size_t filled = 0;
    MarkerState state;
    bool inputEnded = false;
    progress.Begin({"Decoding", count});
    for (unsigned r = 0; r < count; ++r) {
        // A file with fewer records than its count repeats its last record
        // (the header, when it has none).
        if (!inputEnded) {
            if (records.Read(*spare))
                std::swap(current, spare);
            else
                inputEnded = true;
        }
        DecodeRecord(*current, block.data() + filled, state, id);
        filled += kRaceRecordSize;
        if (filled == kBlockSize) {
            out.Write(block.data(), filled);
            filled = 0;
            progress.Advance(r + 1);
        }
    }
    out.Write(block.data(), filled);
    out.Commit();
}

}  // namespace fv
