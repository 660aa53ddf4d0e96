/*
 * Builds race-data files byte by byte, has them decoded into the day's text, and compares that
 * with the records the test began with. The helpers work backwards from the wanted result: Record
 * makes plain text, Scrambled encodes it, and RaceFile puts an unscrambled header in front. The
 * Decoding fixture runs each file through a temporary profile and also in memory. The byte
 * transform and the date conversion have tests of their own.
 */
#include "intake/race_data.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace fv {
namespace {

constexpr std::size_t R = kRaceRecordSize;

// The stored byte that decodes to d.
char Scramble(unsigned char d)
{
    // Inverts first and then swaps the halves. For 0xFE, n is 0x01 and the result 0x10, which
    // decodes to 0xFE again. The mask drops the bits that n * 16 pushes above the byte.
    unsigned char n = static_cast<unsigned char>(255 - d);
    return static_cast<char>(((n * 16) & 0xF0) | (n / 16));
}

std::string Scrambled(const std::string& decoded)
{
    std::string s;
    for (char c : decoded)
        s += Scramble(static_cast<unsigned char>(c));
    return s;
}

// A decoded record: `start` at its beginning, `end` at its end, "." between.
std::string Record(const std::string& start, const std::string& end = "")
{
    std::string r(R, '.');
    // Both texts must fit in R characters: a longer start would lengthen the record, and a longer
    // end would make R - end.size() wrap round.
    r.replace(0, start.size(), start);
    r.replace(R - end.size(), end.size(), end);
    return r;
}

std::string Header(unsigned count, unsigned day)
{
    std::string h(R, '\0');
    // Two 16-bit numbers, low byte first: day 15338 is 0x3BEA and is stored as EA 3B.
    h[0] = static_cast<char>(count & 0xFF);
    h[1] = static_cast<char>(count >> 8);
    h[2] = static_cast<char>(day & 0xFF);
    h[3] = static_cast<char>(day >> 8);
    return h;
}

// A race-data file: the header and the given decoded records, scrambled.
std::string RaceFile(unsigned count, unsigned day, const std::vector<std::string>& records,
                     const std::string& trailer = "")
{
    // The count is written as given, not taken from records, so a test can claim more or fewer
    // records than the file holds.
    std::string file = Header(count, day);
    for (const std::string& r : records)
        file += Scrambled(r);
    return file + trailer;
}

TEST(ByteTransform, SwapsTheHalvesAndInvertsEveryByte)
{
    struct Case { unsigned char stored, decoded; };
    for (Case c : {Case{0x0F, 0x0F}, Case{0x10, 0xFE}, Case{0xEF, 0x01}, Case{0x00, 0xFF},
                   Case{0xFF, 0x00}, Case{0x3C, 0x3C}, Case{0x12, 0xDE}})
        EXPECT_EQ(DecodeByte(c.stored), c.decoded) << int(c.stored);
    // Every byte value is some stored byte's decoding.
    for (int d = 0; d < 256; ++d)
        EXPECT_EQ(DecodeByte(static_cast<unsigned char>(Scramble(static_cast<unsigned char>(d)))), d);
}

TEST(RaceDate, MatchesTheCalendarForEveryDayNumber)
{
    using namespace std::chrono;
    const sys_days dayZero = year{1973} / November / 28;
    // n has to be wider than 16 bits: a std::uint16_t counter would go from 65535 back to 0 and
    // the loop would never end.
    for (unsigned n = 0; n <= 65535; ++n) {
        year_month_day expected{dayZero + days{n}};
        CalendarDate got = DayToDate(static_cast<std::uint16_t>(n));
        ASSERT_EQ(got.year, int(expected.year())) << n;
        ASSERT_EQ(got.month, unsigned(expected.month())) << n;
        ASSERT_EQ(got.day, unsigned(expected.day())) << n;
        ASSERT_EQ(DateText(static_cast<std::uint16_t>(n)).size(), 15u) << n;
    }
}

TEST(RaceDate, ShowsWeekdayDayMonthAndYear)
{
    struct Case { std::uint16_t day; const char* text; };
    for (Case c : {Case{0, "Wed 28-Nov-1973"}, Case{15338, "Thu 26-Nov-2015"},
                   Case{65535, "Thu 03-May-2153"}, Case{4, "Sun 02-Dec-1973"},
                   Case{9589, "Tue 29-Feb-2000"}})
        EXPECT_EQ(DateText(c.day), c.text) << c.day;
}

class Decoding : public ::testing::Test {
protected:
    std::string Decode(const std::string& raceFile, const std::string& id = "0000")
    {
        profile.Write("QuillmarshData/Furlview/Data/Furlview.DAT", raceFile);
        DecodeRaceData(profile.base(), id, [this](const std::string& t) { shown = t; });
        EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Furlview.TXT"));
        std::string day = profile.Read("QuillmarshData/Furlview/Furlview.TXT");
        // The same file decoded in memory gives the same day.
        EXPECT_EQ(DecodeRaceBytes(raceFile, id), day);
        return day;
    }
    TempProfile profile;
    // Empty until a decoding reports its date, so a test can tell that none was reported.
    std::optional<std::string> shown;
};

TEST_F(Decoding, WritesTheUserIdWhereTheDataMarksIt)
{
    struct Case { std::string decoded, id, expected; };
    // The marker, byte 0x01, is replaced by the first ID character and the three bytes after it by
    // the rest, so the length stays the same. With ID 1234 two markers in a row write 1 and 1, and
    // xyz becomes 234. The literal split after \x01 keeps the letters behind it from being read as
    // hex digits.
    const Case cases[] = {
        {"ab\x01xyzcd", "0000", "ab0000cd"},         // a marker and any three bytes
        {"ab\x01\x01xyzcd", "1234", "ab11234cd"},    // a second marker starts over
        {"\x01\x01\x01\x01\x01.", "ABCD", "AAAAABCD"},
        {"\x01" "ab", "12", "1200"},                 // a short ID is completed with "0"
        {"\x0F\xFE\xFF", "0000", "\x0F\xFE\xFF"},   // no marker: bytes as decoded
    };
    for (const Case& c : cases) {
        std::string day = Decode(RaceFile(1, 15338, {Record(c.decoded)}), c.id);
        ASSERT_EQ(day.size(), R);
        EXPECT_EQ(day.substr(0, c.expected.size()), c.expected) << c.decoded;
        EXPECT_EQ(day.substr(c.expected.size()), std::string(R - c.expected.size(), '.'));
    }
    EXPECT_EQ(shown, "Thu 26-Nov-2015");
}

TEST_F(Decoding, MarkerRunCarriesIntoTheNextRecord)
{
    std::string day = Decode(RaceFile(2, 0, {Record("", "\x01"), Record("abc")}), "WXYZ");
    ASSERT_EQ(day.size(), 2 * R);
    EXPECT_EQ(day.substr(R - 2, 6), ".W" "XYZ.");  // marker on the last byte: W, then XYZ
    // With the marker three bytes before the end, W, X and Y finish the first record and Z
    // replaces the a of the next.
    day = Decode(RaceFile(2, 0, {Record("", "\x01" ".."), Record("abc")}), "WXYZ");
    EXPECT_EQ(day.substr(R - 3, 6), "WXY" "Zbc");
}

TEST_F(Decoding, NoDataRecordsGivesAnEmptyDayAndStillShowsTheDate)
{
    EXPECT_EQ(Decode(RaceFile(0, 65535, {Record("ignored")})), "");
    EXPECT_EQ(shown, "Thu 03-May-2153");
}

TEST_F(Decoding, DecodesOnlyAsManyRecordsAsTheCountAndIgnoresAPartRecord)
{
    std::string day = Decode(RaceFile(1, 0, {Record("one"), Record("two"), Record("three")}, "tail"));
    EXPECT_EQ(day, Record("one"));
}

TEST_F(Decoding, FewerRecordsThanTheCountRepeatsTheLastWithTheMarkerRunGoingOn)
{
    // The last record ends in a marker: each repeat begins with the rest of
    // the ID, then is the same as the record before.
    std::string last = Record("abc", "\x01");
    // The header asks for 3 records and the file has 2; the R - 1 bytes after them are one short
    // of a record and must not count as the third.
    std::string day = Decode(RaceFile(3, 0, {Record("first"), last}, std::string(R - 1, 'x')), "1234");
    std::string decodedLast = Record("abc", "1");
    // The marker on the last byte has written only 1, so 2, 3 and 4 fall on abc at the start of
    // the next copy.
    std::string repeat = Record("234", "1");
    EXPECT_EQ(day, Record("first") + decodedLast + repeat);
    day = Decode(RaceFile(4, 0, {last}), "1234");
    EXPECT_EQ(day, decodedLast + repeat + repeat + repeat);
}

TEST_F(Decoding, WithNoDataRecordTheHeaderIsDecodedInstead)
{
    // The file is one record long, all header. Its first byte, 2, decodes to 0xDF and the zeros to
    // 0xFF; none gives the marker 0x01, so no ID appears.
    std::string header = Header(2, 0);
    std::string expected;
    for (char c : header)
        expected += static_cast<char>(DecodeByte(static_cast<unsigned char>(c)));
    EXPECT_EQ(Decode(header), expected + expected);
}

TEST_F(Decoding, FindsTheFileWhateverItsCase)
{
    // The rename throws unless Data exists, so this relies on the profile having made it. Decode
    // would write to the path in its usual case, so DecodeRaceData is called directly.
    std::filesystem::rename(profile.Base("Data"), profile.Base("DATA"));
    profile.Write("QuillmarshData/Furlview/DATA/FURLVIEW.dat", RaceFile(1, 0, {Record("x")}));
    DecodeRaceData(profile.base(), "0000", [](const std::string&) {});
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Furlview.TXT"), Record("x"));
}

TEST_F(Decoding, AFileShorterThanOneRecordFailsAndWritesNothing)
{
    for (std::string file : {std::string(), std::string(R - 1, '\0')}) {
        profile.Write("QuillmarshData/Furlview/Data/Furlview.DAT", file);
        // Caught by hand because the message is checked too; another type of exception passes the
        // handler and fails the test.
        try {
            DecodeRaceData(profile.base(), "0000", [this](const std::string& t) { shown = t; });
            ADD_FAILURE() << "no error for a file of " << file.size() << " bytes";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("beyond end of file"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Furlview.DAT"), std::string::npos) << e.what();
        }
        // No date either: a file this short fails before the date is reported, unlike a failure
        // while writing.
        EXPECT_FALSE(shown);
        EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Furlview.TXT"));
    }
}

TEST_F(Decoding, AMissingFileIsAFileError)
{
    EXPECT_THROW(DecodeRaceData(profile.base(), "0000", [](const std::string&) {}), FileError);
}

TEST_F(Decoding, AFailureWhileWritingLeavesThePreviousDayWhole)
{
    FV_NEEDS_FULL_DEVICE();
    std::string dayText = profile.Base("Furlview.TXT");
    // This text must outlive the failure. It does because the new one is written under the
    // temporary name, which the link below occupies.
    profile.Write("QuillmarshData/Furlview/Furlview.TXT", "yesterday\r\n");
    profile.Write("QuillmarshData/Furlview/Data/Furlview.DAT", RaceFile(2, 15338, {Record("a"), Record("b")}));
    // The new text goes to a device that is always full.
    std::filesystem::create_symlink(kFullDevice, TemporaryNameFor(dayText));
    EXPECT_THROW(DecodeRaceData(profile.base(), "0000", [this](const std::string& t) { shown = t; }),
                 FileError);
    EXPECT_EQ(shown, "Thu 26-Nov-2015");  // the date was shown before the failure
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Furlview.TXT"), "yesterday\r\n");
}

}  // namespace
}  // namespace fv
