#include "intake/race_data.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

constexpr std::size_t kRecordsPerWrite = 64;
// Reads are smaller: a block that stays in the cache while it is decoded.
constexpr std::size_t kRecordsPerRead = 16;

// Where the data marks a field for the user ID, and how far the field is
// filled; the run carries over from one record to the next.
struct MarkerState {
    bool running = false;
    int position = 0;
};

// The stored byte that decodes to 0x01, the start of a user ID field.
constexpr unsigned char kStoredMarker = 0xEF;
static_assert(DecodeByte(kStoredMarker) == 0x01);

// Stored bytes that hold no marker, decoded sixteen at a time where the
// processor has wide registers: the nibbles swapped and the bits inverted.
void DecodePlain(const unsigned char* in, unsigned char* out, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; n - i >= 16; i += 16) {
        const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = _mm_andnot_si128(low, _mm_slli_epi16(stored, 4));
        const __m128i swapped = _mm_or_si128(high, _mm_and_si128(_mm_srli_epi16(stored, 4), low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(swapped, ones));
    }
#endif
    for (; i < n; ++i)
        out[i] = DecodeByte(in[i]);
}

// One record decoded: the stretches between user ID fields many bytes at a
// time, the fields byte by byte (a marker inside a field starts it over).
void DecodeRecord(const unsigned char* in, unsigned char* out, MarkerState& state, const std::string& id)
{
    std::size_t i = 0;
    while (i < kRaceRecordSize) {
        if (state.running) {
            for (; i < kRaceRecordSize && state.running; ++i) {
                if (in[i] == kStoredMarker)
                    state.position = 1;
                out[i] = static_cast<unsigned char>(id[state.position - 1]);
                if (++state.position > 4)
                    state.running = false;
            }
            continue;
        }
        const void* marker = std::memchr(in + i, kStoredMarker, kRaceRecordSize - i);
        const std::size_t stretchEnd =
            marker ? static_cast<std::size_t>(static_cast<const unsigned char*>(marker) - in) : kRaceRecordSize;
        DecodePlain(in + i, out + i, stretchEnd - i);
        i = stretchEnd;
        if (i < kRaceRecordSize) {
            state.running = true;
            state.position = 1;
        }
    }
}

// The race-data file's records, read a block of many at a time and handed out
// where they lie in the block. Once the file has no whole record left, the
// last one read stands for every further record.
class RecordReader {
public:
    explicit RecordReader(InFile& in) : in_(in), buffer_(kRecordsPerRead * kRaceRecordSize) {}

    // The next whole record; the last one again when the file has none left
    // (null when it never had one).
    const unsigned char* Next()
    {
        if (len_ - pos_ < kRaceRecordSize && !ended_) {
            // The last record stays at hand before the block is read over.
            if (last_)
                std::memcpy(kept_.data(), last_, kRaceRecordSize);
            last_ = last_ ? kept_.data() : nullptr;
            std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
            len_ -= pos_;
            pos_ = 0;
            const std::size_t got = in_.Read(buffer_.data() + len_, buffer_.size() - len_);
            ended_ = len_ + got < buffer_.size();
            len_ += got;
        }
        if (len_ - pos_ >= kRaceRecordSize) {
            last_ = buffer_.data() + pos_;
            pos_ += kRaceRecordSize;
        }
        return last_;
    }

private:
    InFile& in_;
    std::vector<unsigned char> buffer_;
    std::array<unsigned char, kRaceRecordSize> kept_{};
    const unsigned char* last_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
};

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

RaceBytesDecoder::RaceBytesDecoder(std::string_view fileBytes, const std::string& userId)
    : file_(fileBytes), id_(FourCharacterId(userId)), held_(fileBytes.size() / kRaceRecordSize)
{
    if (held_ > 0)
        count_ = ReadRaceDataHeader(fileBytes).recordCount;
}

std::string_view RaceBytesDecoder::Next(unsigned n)
{
    if (n > count_ - decoded_)
        n = count_ - decoded_;
    text_.resize(std::size_t(n) * kRaceRecordSize);
    MarkerState state{running_, position_};
    for (unsigned i = 0; i < n; ++i, ++decoded_) {
        // As from the file: past the records held, the last one repeats.
        const std::size_t from = std::min<std::size_t>(std::size_t(decoded_) + 1, held_ - 1);
        DecodeRecord(reinterpret_cast<const unsigned char*>(file_.data()) + from * kRaceRecordSize,
                     reinterpret_cast<unsigned char*>(text_.data()) + std::size_t(i) * kRaceRecordSize, state, id_);
    }
    running_ = state.running;
    position_ = state.position;
    return text_;
}

std::string DecodeRaceBytes(std::string_view fileBytes, const std::string& userId)
{
    RaceBytesDecoder decoder(fileBytes, userId);
    return std::string(decoder.Next(decoder.Records()));
}

void DecodeRaceData(const std::string& baseFolder, const std::string& userId,
                    const std::function<void(const std::string&)>& showRaceDate, Progress& progress)
{
    const std::string id = FourCharacterId(userId);

    InFile in(CaselessPath(baseFolder, kRaceDataFile));
    RecordReader records(in);
    const unsigned char* header = records.Next();
    if (!header)
        throw FileError::WithText(in.path(), "Read beyond end of file");
    const RaceDataHeader fields = ReadRaceDataHeader({reinterpret_cast<const char*>(header), 4});
    const unsigned count = fields.recordCount;
    if (showRaceDate)
        showRaceDate(DateText(fields.dayNumber));

    OutFile out(CaselessPath(baseFolder, kDayText), OutFile::Replace::Atomically);
    // The records are decoded straight into a block of many records, which
    // goes to the file in one piece. A file with fewer records than its count
    // repeats its last record (the header, when it has none).
    constexpr std::size_t kBlockSize = kRecordsPerWrite * kRaceRecordSize;
    std::vector<unsigned char> block(kBlockSize);
    std::size_t filled = 0;
    MarkerState state;
    progress.Begin({"Decoding", count});
    for (unsigned r = 0; r < count; ++r) {
        DecodeRecord(records.Next(), block.data() + filled, state, id);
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
