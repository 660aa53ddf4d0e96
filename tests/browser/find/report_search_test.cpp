/*
 * Checks the text search at three levels: hits within one text or line, the step from one hit to
 * the next, and a search through the reports of a folder. Tables of cases cover the first two. The
 * folder tests write their own reports, pass a list of names to FindInReports and check the
 * counts, the listed lines and the order. The last test runs one report through both ways of
 * reading it and compares everything found except the report's name.
 */
#include "browser/find/report_search.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fv {

// gtest looks for PrintTo in the namespace of the argument's type, so this one stays outside the
// unnamed namespace. It makes a failed comparison of hit lists readable.
void PrintTo(const TextHit& hit, std::ostream* os)
{
    *os << "(line " << hit.line << ", column " << hit.column << ")";
}

namespace {

using Hits = std::vector<TextHit>;

struct SearchCase {
    const char* name;
    std::string text;
    std::string needle;
    // Line and column of each hit in text order, both counted from 0; an empty list means that
    // nothing may be found.
    Hits hits;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class TextSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(TextSearch, FindsEveryHitWithinItsLine)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(FindInText(c.text, c.needle), c.hits);
}

// In the first case the third line begins with the 11 characters "by a nose, ", so its hit is {2,
// 11}. In "aaaaa" the search for "aa" goes on after each hit: 0, then 2, and the single "a" left
// at 4 is too short.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSearch,
    ::testing::Values(
        SearchCase{"AsciiLettersWithoutRegardToCase", "Sea Hero\nSEA HERO won\nby a nose, sea hero", "sEa HeRo",
                   {{0, 0}, {1, 0}, {2, 11}}},
        SearchCase{"DigitsAndMarksAsThemselves", "7-2 7-5\n$7.20", "7-", {{0, 0}, {0, 4}}},
        // NI\xA5O is "NIÑO", caf\x82 "café" and CAF\x90 "CAFÉ".
        SearchCase{"Cp437LettersWithBothCases", "NI\xA5O caf\x82\nCAF\x90 ni\xA4o", "ni\xA4o", {{0, 0}, {1, 5}}},
        SearchCase{"Cp437AccentedUpperFindsLower", "CAF\x90 caf\x82 cafe", "CAF\x82", {{0, 0}, {0, 5}}},
        SearchCase{"Cp437GreekPair", "\xE4 = \xE5", "\xE5", {{0, 0}, {0, 4}}},
        // The box rules \xC4 and \xB3 have no case: each finds only itself.
        SearchCase{"BoxDrawingBytesExactly", "\xDA\xC4\xC4\xC4\xBF\n\xB3 x \xB3", "\xC4\xC4", {{0, 1}}},
        SearchCase{"LettersWithoutAPairExactly", "\xE1\xE1 ss SS", "\xE1", {{0, 0}, {0, 1}}},
        SearchCase{"HitsDoNotOverlap", "aaaaa", "aa", {{0, 0}, {0, 2}}},
        SearchCase{"AHitSpansNothingBeyondItsLine", "Sea\nHero", "aH", {}},
        SearchCase{"ATextWithALineEndFindsNothing", "Sea\nHero", "a\nH", {}},
        SearchCase{"NoHit", "Seabiscuit\nWar Admiral", "Man o' War", {}},
        SearchCase{"AnEmptyTextFindsNothing", "Seabiscuit", "", {}},
        SearchCase{"TheLastLineWithoutALineEnd", "x\n\nlast HERO", "hero", {{2, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through all 256 byte values, so a byte folded by mistake fails as surely as a letter left
// unfolded.
TEST(CaseFolding, OnlyLettersWithBothCasesInThePageFold)
{
    // Upper case to lower case. A byte that is not a key here, the lower-case letters included,
    // must come back as itself.
    std::map<int, int> pairs = {{0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82}, {0x92, 0x91},
                                {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4}, {0xE4, 0xE5}, {0xE8, 0xED}};
    for (int c = 'A'; c <= 'Z'; ++c)
        pairs[c] = c + 32;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        auto it = pairs.find(b);
        int expected = it == pairs.end() ? b : it->second;
        EXPECT_EQ(FoldCase(static_cast<unsigned char>(b)), expected) << "byte " << b;
    }
}

struct StepCase {
    const char* name;
    // Hits are numbered from 0 to count - 1; a current of -1 means that none is chosen yet.
    int count, current;
    bool forward;
    int index;
    bool wrapped;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class Stepping : public ::testing::TestWithParam<StepCase> {};

TEST_P(Stepping, GoesAroundTheEndsWithANote)
{
    const StepCase& c = GetParam();
    HitStep step = StepHit(c.count, c.current, c.forward);
    EXPECT_EQ(step.index, c.index);
    EXPECT_EQ(step.wrapped, c.wrapped);
}

// Of 17 hits the last is number 16: a step forward from it gives 0 and a step back from 0 gives
// 16, both with wrapped set. Starting from -1 is no wrap, so a step back among 4 hits gives 3
// without the note. With no hits the index stays -1.
INSTANTIATE_TEST_SUITE_P(Cases, Stepping,
                         ::testing::Values(StepCase{"NextInTheMiddle", 17, 2, true, 3, false},
                                           StepCase{"NextFromTheLastWraps", 17, 16, true, 0, true},
                                           StepCase{"PreviousFromTheFirstWraps", 17, 0, false, 16, true},
                                           StepCase{"PreviousInTheMiddle", 17, 5, false, 4, false},
                                           StepCase{"OneHitWrapsOntoItself", 1, 0, true, 0, true},
                                           StepCase{"NoCurrentHitStartsAtAnEnd", 4, -1, false, 3, false},
                                           StepCase{"NoHits", 0, -1, true, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small day: the list's order is not the files' order, with a spacer, a
// name whose file is missing, a lone CR inside a line and a 0x1A end mark,
// which the viewer shows as the glyphs they are.
class DaySearch : public ::testing::Test {
protected:
    // Runs before each test of the fixture. Two files have lower-case names on disk while the list
    // asks for them in mixed case.
    void SetUp() override
    {
        folder.Write("E01Aqu.RPT", "Race 1\r\nSEA HERO  1st\r\nsea hero again, Sea Hero\r\n");
        folder.Write("B01Aqu.RPT", "nothing here\r\n");
        folder.Write("a01bel.rpt", "x\r\nnote sea h\rero\r\n");  // the CR shows as its glyph
        folder.Write("x01kee.rpt", "first\r\n\x1A" "Sea Hero after the end\r\n");
    }
    // The empty name and Gone.RPT must be passed over without an error and without a place in the
    // result.
    std::vector<std::string> names = {"E01Aqu.RPT", "", "B01Aqu.RPT", "A01Bel.RPT", "Gone.RPT", "X01Kee.RPT"};
    TempFolder folder;
};

TEST_F(DaySearch, ListsHitLinesGroupedByReportInListOrder)
{
    // E01Aqu has one hit on its second line and two on its third, X01Kee has one: 4 hits on 3
    // lines. Reports without a hit are left out, so only two remain.
    DayHits day = FindInReports(folder.path(), names, "sea hero");
    ASSERT_EQ(day.reports.size(), 2u);
    EXPECT_EQ(day.hitCount, 4u);
    EXPECT_EQ(day.lineCount, 3u);
    EXPECT_FALSE(day.cut);

    const ReportHits& e = day.reports[0];
    EXPECT_EQ(e.name, "E01Aqu.RPT");
    EXPECT_EQ(e.hitCount, 3u);
    ASSERT_EQ(e.lines.size(), 2u);
    // Line numbers count from 1, while columns count from 0.
    EXPECT_EQ(e.lines[0].lineNumber, 2u);
    EXPECT_EQ(e.lines[0].text, "SEA HERO  1st");
    EXPECT_EQ(e.lines[0].hitsBefore, 0u);
    EXPECT_EQ(e.lines[1].lineNumber, 3u);
    EXPECT_EQ(e.lines[1].column, 0u);
    // The number of this report's hits on earlier lines. The third line holds two hits but is
    // listed once, with the column of its first.
    EXPECT_EQ(e.lines[1].hitsBefore, 1u);

    // The text after a 0x1A is found where the viewer shows it; the lone CR
    // splits "sea h" from "ero" on the viewer's line, so A01Bel has no hit.
    const ReportHits& x = day.reports[1];
    EXPECT_EQ(x.name, "X01Kee.RPT");  // found without regard to the case of its file name
    ASSERT_EQ(x.lines.size(), 1u);
    EXPECT_EQ(x.lines[0].lineNumber, 2u);
    // The 0x1A takes column 0 of the line, which puts the hit at 1.
    EXPECT_EQ(x.lines[0].column, 1u);
    EXPECT_EQ(x.lines[0].text, "\x1A" "Sea Hero after the end");
}

TEST_F(DaySearch, ReadsTheFilesWithoutChangingThem)
{
    namespace fs = std::filesystem;
    // Path to contents and time of last writing, taken before the search.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> before;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        before[entry.path().string()] = {ReadBytes(entry.path().string()), fs::last_write_time(entry.path())};
    // Every file of the fixture contains an "e", so each one on the list is really read through.
    FindInReports(folder.path(), names, "e");
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        ++count;
        auto it = before.find(entry.path().string());
        ASSERT_NE(it, before.end()) << entry.path();
        EXPECT_EQ(ReadBytes(entry.path().string()), it->second.first);
        EXPECT_EQ(fs::last_write_time(entry.path()), it->second.second);
    }
    // A new file already fails the lookup above; a file that has gone shows only in this count.
    EXPECT_EQ(count, before.size());
}

TEST_F(DaySearch, NoHitAndNothingToFind)
{
    EXPECT_TRUE(FindInReports(folder.path(), names, "Man o' War").reports.empty());
    EXPECT_TRUE(FindInReports(folder.path(), names, "").reports.empty());
    // In E01Aqu "1st" ends one line and "sea" begins the next, yet a needle with a line end in it
    // finds nothing.
    EXPECT_TRUE(FindInReports(folder.path(), names, "1st\nsea").reports.empty());
}

TEST_F(DaySearch, ListsTheFirstLinesOnlyButCountsThemAll)
{
    // The limit of 2 is for the whole day, not for each report. E01Aqu uses up both lines, so
    // X01Kee comes back with its hit count but no lines, and cut tells that the list is not whole.
    DayHits day = FindInReports(folder.path(), names, "SEA HERO", 2);
    EXPECT_TRUE(day.cut);
    EXPECT_EQ(day.hitCount, 4u);
    EXPECT_EQ(day.lineCount, 3u);
    ASSERT_EQ(day.reports.size(), 2u);
    EXPECT_EQ(day.reports[0].lines.size(), 2u);
    EXPECT_TRUE(day.reports[1].lines.empty());
    EXPECT_EQ(day.reports[1].hitCount, 1u);
}

TEST_F(DaySearch, ALongLineIsKeptAroundItsFirstHit)
{
    // 300 + 8 + 300 = 608 characters, too long to be kept whole.
    std::string line = std::string(300, '.') + "Sea Hero" + std::string(300, '-');
    folder.Write("E02Sar.RPT", line + "\r\n");
    DayHits day = FindInReports(folder.path(), {"E02Sar.RPT"}, "sea hero");
    ASSERT_EQ(day.reports.size(), 1u);
    const FoundLine& found = day.reports[0].lines.at(0);
    EXPECT_EQ(found.column, 300u);
    EXPECT_EQ(found.text.size(), kFoundLineLength);
    // The column counts in the whole line and textFrom is where the kept piece begins in it, so
    // textFrom plus the place within the piece must give 300 again.
    EXPECT_EQ(found.textFrom + found.text.find("Sea Hero"), 300u);
    EXPECT_GT(found.text.find("Sea Hero"), 0u);  // some of the line before the hit
    EXPECT_EQ(found.text, line.substr(found.textFrom, kFoundLineLength));
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

TEST(TextFinderHits, RepeatingTextsAreFoundLeftToRightWithoutOverlap)
{
    struct Case { std::string needle, line; std::vector<std::size_t> columns; };
    const std::string longLine(100000, 'a');
    // Needles that begin with a repeat of themselves: in "aaab aab" the failed try at 0 must not
    // skip the hit at 1. In the long line the "b" stands at 100000 and the needle has 9999 letters
    // before it, so the hit is at 90001. Comparing afresh from each column would take some 900
    // million steps there.
    const Case cases[] = {
        {"aa", "aaaaa", {0, 2}},
        {"abab", "abababab", {0, 4}},
        {"aab", "aaab aab", {1, 5}},
        {"abac", "ababac", {2}},
        {"AbA", "xaBaBa", {1}},
        {std::string(9999, 'a') + "b", longLine, {}},
        {std::string(9999, 'a') + "b", longLine + "b", {90001}},
        {"b" + std::string(9999, 'a'), "b" + longLine, {0}},
    };
    for (const Case& c : cases) {
        TextFinder finder(c.needle);
        // Only the first 8 characters are shown, as the line may have 100000.
        EXPECT_EQ(finder.HitsIn(c.line), c.columns) << c.needle.substr(0, 8) << " in " << c.line.substr(0, 8);
    }
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// Puts all that was found into one string, so that a single comparison covers every count, column
// and text. The report's name is left out because the two reports compared have different names.
std::string HitsShown(const DayHits& day)
{
    std::string shown = std::to_string(day.hitCount) + " hits, " + std::to_string(day.lineCount) + " lines" +
                        (day.cut ? ", cut" : "") + "\n";
    for (const ReportHits& report : day.reports) {
        shown += std::to_string(report.hitCount) + " in the report\n";
        for (const FoundLine& line : report.lines)
            shown += std::to_string(line.lineNumber) + ":" + std::to_string(line.column) + " after " +
                     std::to_string(line.hitsBefore) + " from " + std::to_string(line.textFrom) + " " + line.text + "\n";
    }
    return shown;
}

// A report whose lines are all as the program writes them is looked through
// whole; any other is read line by line. The two must find the same: the
// same report with an end mark after its last line (which reads the same)
// takes the other way.
TEST(FindInReportsWays, AWrittenReportFindsWhatItsLinesFind)
{
    // Two hits for "sea hero", at columns 300 and 608, in a line that is too long to be listed
    // whole.
    std::string longLine = std::string(300, '.') + "Sea Hero" + std::string(300, '-') + "sea hero";
    std::string repeats = std::string(40, 'a') + "b" + std::string(17, 'a');
    const std::string report = "Race 1\r\nSEA HERO  1st sea heroSea Hero\r\n\r\nsea hero\r\n" + longLine + "\r\n" +
                               repeats + "\r\nAMBER\x8E\x84 \x84\x8E \x8E\r\n\xA5\xA4 n\xA4\r\nend sea her\r\n";
    TempFolder folder;
    folder.Write("WRITTEN.RPT", report);
    folder.Write("READ.RPT", report + "\x1A");
    for (std::string needle : {"sea hero", "SEA HERO", "a", "aa", "aaa", "ab", "ba", "\x84", "\x8E\x84", "\xA4",
                               "r", "Race 1", "sea her", "end sea her", "-s", ".SEA"}) {
        // With room for one line only, the cut and the full counts must agree as well.
        for (std::size_t listed : {std::size_t{1}, kListedLines}) {
            const DayHits whole = FindInReports(folder.path(), {"WRITTEN.RPT"}, needle, listed);
            const DayHits byLine = FindInReports(folder.path(), {"READ.RPT"}, needle, listed);
            EXPECT_EQ(HitsShown(whole), HitsShown(byLine)) << needle;
            // Two empty results would also be equal, so each needle has to be found at least once.
            EXPECT_NE(whole.hitCount, 0u) << needle;
        }
    }
}

}  // namespace
}  // namespace fv
