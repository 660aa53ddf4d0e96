#pragma once
// The race-data file decoder and the race date. The maker's file
// "Data/Furlview.DAT" holds a header record (record count, day number) and the
// day's text scrambled byte by byte; decoding it gives "Furlview.TXT", with the
// user's ID written wherever the data marks a place for it.
#include "platform/core/progress.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fv {

// Size of every record of the race-data file and of the decoded day's text.
inline constexpr std::size_t kRaceRecordSize = 4096;

struct CalendarDate {
    std::uint16_t year, month, day;
};

// The date that lies dayNumber days after Wednesday 28 November 1973.
CalendarDate DayToDate(std::uint16_t dayNumber);
// The race-date label's text, e.g. "Thu 26-Nov-2015" (15 characters).
std::string DateText(std::uint16_t dayNumber);

// The byte that a stored byte of a data record stands for.
constexpr unsigned char DecodeByte(unsigned char stored)
{
    return static_cast<unsigned char>(255 - (((stored * 16) & 0xF0) | (stored / 16)));
}

// What the header record (record 0) says: how many data records follow and
// the race date's day number.
struct RaceDataHeader {
    unsigned recordCount = 0;
    std::uint16_t dayNumber = 0;
};
// Reads the header's fields from the first four bytes of a race-data file.
RaceDataHeader ReadRaceDataHeader(std::string_view header);

// Decodes a race-data file held in memory (from its header on, at least one
// record) into the day's text, byte for byte what DecodeRaceData writes.
std::string DecodeRaceBytes(std::string_view fileBytes, const std::string& userId);

// DecodeRaceBytes a stretch of records at a time, for long work that tells
// its progress between stretches: the user ID fields carry over from one
// stretch to the next, so the stretches together are the day's text.
class RaceBytesDecoder {
public:
    // fileBytes must stay as they are while the decoder is used.
    RaceBytesDecoder(std::string_view fileBytes, const std::string& userId);

    // The records of the day's text (the header's count; none without a
    // header record) and how many of them are decoded so far.
    unsigned Records() const { return count_; }
    unsigned Decoded() const { return decoded_; }
    // Decodes the next records, at most n of them; their text, which stays
    // valid until the next call.
    std::string_view Next(unsigned n);

private:
    std::string_view file_;
    std::string id_;
    std::size_t held_ = 0;
    unsigned count_ = 0;
    unsigned decoded_ = 0;
    bool running_ = false;  // the user ID field under way
    int position_ = 0;
    std::string text_;
};

// Decodes baseFolder + "Data/Furlview.DAT" into baseFolder + "Furlview.TXT".
// showRaceDate gets DateText of the header's day number as soon as the header
// is read, before the day's text is created. The day's text is replaced as a
// whole: a failure half way leaves the previous one as it was, and so does a
// cancel (progress counts the records decoded, "Decoding"). userId is the
// four-character user ID (a shorter one is completed with "0").
void DecodeRaceData(const std::string& baseFolder, const std::string& userId,
                    const std::function<void(const std::string&)>& showRaceDate, Progress& progress = NoProgress());

}  // namespace fv
