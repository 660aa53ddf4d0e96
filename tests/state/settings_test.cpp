/*
 * Checks the hexadecimal helpers and how the options file is read and written. The file has four
 * lines: 0000, the report kinds, the track letters, and two hexadecimal digits for the print flags
 * and EMax. One table feeds hand-written files to ReadOptions, another writes settings with
 * WriteOptions and reads them back, and the last test follows the letters through repeated reads
 * and writes of one file.
 */
#include "state/settings.hpp"
#include "support/case_names.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(HexConversion, TextAndValue)
{
    // The second argument is the number of digits: shorter values are padded with zeros, longer
    // ones lose their leading digits (26 is 1A, so one digit gives A), and 0 means as many as the
    // value needs.
    EXPECT_EQ(HexText(26, 1), "A");
    EXPECT_EQ(HexText(7, 1), "7");
    EXPECT_EQ(HexText(26, 4), "001A");
    EXPECT_EQ(HexText(0, 0), "0");
    EXPECT_EQ(HexText(0x1F, 1), "F");  // the least significant digit stays
    EXPECT_EQ(HexText(0xABC, 0), "ABC");
    // Reading stops at the first character that is not a hexadecimal digit, so 1g gives 1; with no
    // digit at the start the value is 0.
    EXPECT_EQ(HexValue("1g"), 1u);
    EXPECT_EQ(HexValue(""), 0u);
    EXPECT_EQ(HexValue("a"), 10u);
    EXPECT_EQ(HexValue("zz"), 0u);
    EXPECT_EQ(HexValue("fF"), 255u);
}

struct OptionsCase {
    const char* name;
    std::string file;
    std::string kinds, letters;
    int printFlags, eMax;
};

// GoogleTest finds this through the argument's type, so it must stay in the namespace of
// OptionsCase.
void PrintTo(const OptionsCase& c, std::ostream* os)
{
    *os << c.name;
}


class OptionsReading : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsReading, FillsTheSettings)
{
    const OptionsCase& c = GetParam();
    TempFolder folder;
    Settings s;
    ReadOptions(folder.Write("Furlview.OPT", c.file), s);
    EXPECT_EQ(s.ReportKinds, c.kinds);
    EXPECT_EQ(s.TrackLetters, c.letters);
    EXPECT_EQ(PrintFlagsFor(s.Print), c.printFlags);
    EXPECT_EQ(s.EMax, c.eMax);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsReading,
    ::testing::Values(
        OptionsCase{"defaults", "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n27\r\n", "AXE",
                    "@ABCDEFGHIJKLMNOPQRSTUVWXYZG", 2, 7},
        OptionsCase{"FF", "0000\r\nAB\r\nKY\r\nFF\r\n", "AB", "KYG", 15, 15},
        OptionsCase{"legal duplex mode 2 written as A", "0000\r\nAXE\r\nK\r\nA7\r\n", "AXE", "KG", 10, 7},
        OptionsCase{"empty line 4 counts as 27", "0000\r\nAXE\r\nK\r\n\r\n", "AXE", "KG", 2, 7},
        OptionsCase{"one digit", "0000\r\nAXE\r\nK\r\n5\r\n", "AXE", "KG", 5, 7},
        OptionsCase{"not hexadecimal", "0000\r\nAXE\r\nK\r\nzq\r\n", "AXE", "KG", 0, 0},
        OptionsCase{"short file", "0000\r\nB\r\n", "B", "@ABCDEFGHIJKLMNOPQRSTUVWXYZG", 2, 7},
        OptionsCase{"long line 2 cut", "0000\r\n" + std::string(40, 'E') + "\r\nK\r\n27\r\n", std::string(31, 'E'),
                    "KG", 2, 7},
        OptionsCase{"track letters stop growing at 31",
                    "0000\r\nAXE\r\n" + std::string(31, 'G') + "\r\n27\r\nextra\r\n", "AXE", std::string(31, 'G'), 2,
                    7}),
    NamedCase);

// What a close writes, the next start reads back: the kinds and letters as
// they were (a "G" appended while the letters hold fewer than 31), the print
// flags' low digit (mode and legal; duplex is not stored) and the maximum.
struct RoundTrip {
    const char* name;
    std::string kinds, letters;
    std::uint16_t printFlags, eMax;
    std::string lettersBack;
    std::uint16_t printFlagsBack;
};

class OptionsRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(OptionsRoundTrip, WhatIsWrittenIsReadBack)
{
    const RoundTrip& c = GetParam();
    TempFolder folder;
    const std::string path = folder.path() + "Furlview.OPT";
    Settings written;
    written.ReportKinds = c.kinds;
    written.TrackLetters = c.letters;
    written.Print = PrintChoiceOf(c.printFlags);
    written.EMax = c.eMax;
    WriteOptions(path, written);
    Settings read;
    ReadOptions(path, read);
    EXPECT_EQ(read.ReportKinds, c.kinds);
    EXPECT_EQ(read.TrackLetters, c.lettersBack);
    EXPECT_EQ(PrintFlagsFor(read.Print), c.printFlagsBack);
    EXPECT_EQ(read.EMax, c.eMax);
}

// Duplex is the 16 in the flags: 4 + 16 = 20 is 14 in hexadecimal, and only the digit 4 is stored.
// An empty kinds line reads back as empty, not as the default AXE.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRoundTrip,
    ::testing::Values(RoundTrip{"defaults", "AXE", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, 7, "@ABCDEFGHIJKLMNOPQRSTUVWXYZG", 2},
                      RoundTrip{"every kind mode 7 on legal", "AXEB", "KY", 15, 14, "KYG", 15},
                      RoundTrip{"duplex is not kept", "E", "K", 4 + 16, 1, "KG", 4},
                      RoundTrip{"no kind and no group", "", "", 0, 3, "G", 0},
                      RoundTrip{"31 letters get no G", "A", std::string(31, 'K'), 3, 5, std::string(31, 'K'), 3}),
    NamedCase);

TEST(OptionsWriting, WritesFourLinesAndTheGrowingG)
{
    TempFolder folder;
    std::string path = folder.path() + "Furlview.OPT";
    Settings first;
    WriteOptions(path, first);
    EXPECT_EQ(folder.Read("Furlview.OPT"), "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n27\r\n");

    // Each later start appends one "G" until the line holds 31 characters.
    for (int run = 1; run <= 5; ++run) {
        // Fresh settings each time, so the letters grow only through the file: 28 after the first
        // run, 31 after the fourth and still 31 after the fifth.
        Settings s;
        ReadOptions(path, s);
        WriteOptions(path, s);
        std::size_t expected = std::min<std::size_t>(27 + run, 31);
        EXPECT_EQ(s.TrackLetters.size(), expected) << "run " << run;
    }

    Settings flags;
    flags.Print = PrintChoiceOf(26);  // mode 2, legal, duplex: only the low digit is kept
    flags.EMax = 9;
    WriteOptions(path, flags);
    Settings back;
    ReadOptions(path, back);
    EXPECT_EQ(PrintFlagsFor(back.Print), 10);
    EXPECT_EQ(back.EMax, 9);
}

}  // namespace
}  // namespace fv
