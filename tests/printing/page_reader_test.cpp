/*
 * Splits raw report bytes into pages of lines and checks the result for both page variants.
 * ReadAllPages does the work for most tests: it writes the bytes to a file, then reads page after
 * page from one stream until the end. The table holds the splitting rules with the expected pages
 * of each variant, and the separate tests cover long input, blank lines and the translation table.
 * Blank detection depends on the reader, since the driver variant translates bytes before
 * IsBlankLine sees them.
 */
#include "printing/page_reader.hpp"
#include "support/case_names.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fv {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// Returns the pages as plain strings so they can be compared with ==. An empty file is at its end
// before the first read and so gives no page at all, not one empty page.
Pages ReadAllPages(const std::string& bytes, PageVariant variant)
{
    TempFolder folder;
    ReportStream stream(folder.Write("Furlview.PRN", bytes));
    // One page object serves all reads, so each read has to clear what the last one left. The
    // lines are copied into strings before the next read reuses it.
    ReportPage page;
    Pages pages;
    while (!stream.AtEnd()) {
        ReadReportPage(stream, variant, page);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < page.LineCount(); ++i)
            lines.emplace_back(page.Line(i));
        pages.push_back(lines);
    }
    return pages;
}

// Both variants read the same bytes; the two lists differ only where a byte ends a page or is
// translated in the driver variant.
struct ReaderCase {
    const char* what;
    std::string bytes;
    Pages pcl;     // pages the PCL variant reads
    Pages driver;  // pages the driver variant reads
};

void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.what;
}


class PageReading : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(PageReading, SplitsLinesAndPagesByTheReadersRules)
{
    const ReaderCase& c = GetParam();
    EXPECT_EQ(ReadAllPages(c.bytes, PageVariant::Pcl), c.pcl) << c.what;
    EXPECT_EQ(ReadAllPages(c.bytes, PageVariant::Driver), c.driver) << c.what;
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// ManyLines(2) gives "L0\r\nL1\r\n"; the number in each line shows which ones were kept when a
// page overflows.
std::string ManyLines(std::size_t n)
{
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i)
        bytes += "L" + std::to_string(i) + "\r\n";
    return bytes;
}

std::vector<std::string> ExpectedManyLines(std::size_t n)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < n; ++i)
        lines.push_back("L" + std::to_string(i));
    return lines;
}

// A line ends at its CR and LF is skipped, but an LF after the last CR still opens a line. So
// "def\r\n" gives "def" and an empty line, while "b\r" gives "b" alone. Of 485 lines, L480 to L484
// are dropped, yet the form feed after them still ends the page, so "next" starts a new one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageReading,
    ::testing::Values(
        ReaderCase{"empty file", "", {}, {}},
        ReaderCase{"text right before a form feed is not printed", "l1\r\nabc\x0C",
                   {{"l1"}}, {{"l1"}}},
        ReaderCase{"text after a form feed starts the next page", "l1\r\nabc\x0C" "def\r\n",
                   {{"l1"}, {"def", ""}}, {{"l1"}, {"def", ""}}},
        ReaderCase{"form feed at the start of a line", "a\r\n\x0C" "b\r",
                   {{"a"}, {"b"}}, {{"a"}, {"b"}}},
        ReaderCase{"last line without a carriage return is kept", "a\r\nb",
                   {{"a", "b"}}, {{"a", "b"}}},
        ReaderCase{"a line feed never ends a line", "a\nb\r",
                   {{"ab"}}, {{"ab"}}},
        ReaderCase{"two carriage returns give an empty line", "a\r\rb\r",
                   {{"a", "", "b"}}, {{"a", "", "b"}}},
        ReaderCase{"CR LF before the end leaves one empty line", "a\r\n",
                   {{"a", ""}}, {{"a", ""}}},
        ReaderCase{"a form feed alone gives one page of no lines", "\x0C",
                   {{}}, {{}}},
        ReaderCase{"0x02 ends a page in the driver variant only", "a\r\x02" "b\rc\r",
                   {{"a", "\x02" "b", "c"}}, {{"a"}, {"b", "c"}}},
        ReaderCase{"driver variant translates box bytes", "\xC4\xB3\xDA\x80\xB0\xB1\xB2\xAE\xAF\xFF\r",
                   {{"\xC4\xB3\xDA\x80\xB0\xB1\xB2\xAE\xAF\xFF"}}, {{"-|+ _*#<> "}}},
        ReaderCase{"bytes after the 80th of a line are dropped", Repeat('x', 100) + "\r\n" + Repeat('y', 80) + "\r",
                   {{Repeat('x', 80), Repeat('y', 80)}}, {{Repeat('x', 80), Repeat('y', 80)}}},
        ReaderCase{"a line feed does not count toward the 80 bytes", Repeat('x', 40) + "\n" + Repeat('x', 40) + "\nz\r",
                   {{Repeat('x', 80)}}, {{Repeat('x', 80)}}},
        ReaderCase{"lines after the 480th are dropped and the next page is whole",
                   ManyLines(485) + "\x0C" "next\r",
                   {ExpectedManyLines(480), {"next"}}, {ExpectedManyLines(480), {"next"}}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return CaseName(info.param.what); });

TEST(PageReading, PagesLongerThanTheReadBufferStayWhole)
{
    // 4000 pages of 30 lines cross many buffer refills at odd offsets.
    std::string bytes;
    for (int p = 0; p < 4000; ++p) {
        for (int l = 0; l < 30; ++l)
            bytes += "page " + std::to_string(p) + " line " + std::to_string(l) + "\r\n";
        // The form feed comes right after an LF, so it adds no empty 31st line, and the last one
        // leaves no extra page behind it.
        bytes += "\x0C";
    }
    Pages pages = ReadAllPages(bytes, PageVariant::Pcl);
    ASSERT_EQ(pages.size(), 4000u);
    // The first two pages, one from the middle and the last; a byte lost at a refill would shift
    // the text or the line count.
    for (int p : {0, 1, 1733, 3999}) {
        ASSERT_EQ(pages[p].size(), 30u);
        EXPECT_EQ(pages[p][29], "page " + std::to_string(p) + " line 29");
    }
}

TEST(BlankTest, SeesControlBytesAndSpacesAsBlankAndTranslatedBytesInTheDriverVariant)
{
    EXPECT_TRUE(IsBlankLine(""));
    EXPECT_TRUE(IsBlankLine(" \t\x01\x1F "));
    EXPECT_FALSE(IsBlankLine("   !"));
    EXPECT_FALSE(IsBlankLine("\x7F"));
    EXPECT_FALSE(IsBlankLine("\xFF"));  // not blank as it stands in the report

    // IsBlankLine does not translate: the same bytes are blank only after the driver variant has
    // turned them into spaces, and stay visible in the PCL variant.
    Pages driver = ReadAllPages("\xFF\xFF\xE0\x80\r", PageVariant::Driver);
    Pages pcl = ReadAllPages("\xFF\xFF\xE0\x80\r", PageVariant::Pcl);
    EXPECT_TRUE(IsBlankLine(driver.at(0).at(0)));
    EXPECT_FALSE(IsBlankLine(pcl.at(0).at(0)));
}

TEST(BoxToAsciiTable, GivesPrintableAsciiForEveryHighByte)
{
    // The entry at index i belongs to byte 0x80 + i, so the runs must add up to 128. The size is
    // asserted first to catch a miscounted run here before the table is blamed.
    const std::string expected =
        std::string(0xAE - 0x80, ' ') + "<>_*#" + "||||" + "++" + "||" + "++++++++" + "|-+" + "||" + "++++" +
        "|-" + std::string(0xDA - 0xCE + 1, '+') + "*****" + std::string(0x20, ' ');
    ASSERT_EQ(expected.size(), 128u);
    EXPECT_EQ(std::string(BoxToAscii.begin(), BoxToAscii.end()), expected);
}

}  // namespace
}  // namespace fv
