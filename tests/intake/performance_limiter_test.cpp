/*
 * Checks that a report file is rewritten from its twin with a limited number of performance lines
 * in each horse's box. Small builders draw the box tops, bottoms, performance lines and gaps, and
 * Join turns them into file text. A LimitCase gives the twin's lines and those expected, and the
 * parameterised test writes the twin, runs LimitPerformances and reads both files back. The last
 * two tests cover repeated runs and a missing twin.
 */
#include "intake/performance_limiter.hpp"
#include "platform/core/errors.hpp"
#include "support/case_names.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

using Lines = std::vector<std::string>;

const std::string kTop = "\xDA" + std::string(8, '\xC4') + "\xC2" + std::string(7, '\xC4');
const std::string kBottom = "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(12, '\xC4') + "\xD9";

// A horse's box as the report draws it.
std::string Top(const std::string& horse) { return " " + kTop + std::string(30, '\xC4') + " " + horse; }
std::string Bottom() { return " " + kBottom + std::string(40, '\xC4'); }
// A performance line: the vertical rule at columns 42 and 64.
std::string Perf(int i)
{
    // The text is padded to 41 characters for a number of any length up to 35 digits, which puts
    // the first rule at column 42; 21 blanks more put the second at 64.
    return " race " + std::to_string(i) + std::string(35 - std::to_string(i).size(), ' ') + "\xB3" +
           std::string(21, ' ') + "\xB3" + " fin " + std::to_string(i);
}
// A line between two races: a tee at columns 42 and 64.
std::string Gap() { return std::string(41, ' ') + "\xC3" + std::string(21, '\xC4') + "\xB4"; }

// Every line gets a CR LF, the last one too, so the comparisons also cover the line ends.
std::string Join(const Lines& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

struct LimitCase {
    const char* what;
    int n;
    Lines twin;
    Lines expected;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.what;
}


class Limiting : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limiting, KeepsAtMostNPerformanceLinesPerBox)
{
    const LimitCase& c = GetParam();
    TempProfile profile;
    profile.Write("QuillmarshData/Furlview/E0~Kee", Join(c.twin));
    // Old content that must be gone afterwards, which shows that the file is replaced and not
    // appended to.
    profile.Write("QuillmarshData/Furlview/E01Kee", "old\r\n");
    LimitPerformances(profile.base(), "E01Kee", c.n);
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/E01Kee"), Join(c.expected));
    // The twin is only read; later runs with another n need its full text.
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/E0~Kee"), Join(c.twin));
}

// With gaps, one follows the last performance too, so a box of exactly n lines still has a gap to
// drop before its bottom.
Lines Box(const std::string& horse, int performances, bool gaps)
{
    Lines box{Top(horse), "  header"};
    for (int i = 1; i <= performances; ++i) {
        box.push_back(Perf(i));
        if (gaps)
            box.push_back(Gap());
    }
    box.push_back(Bottom());
    return box;
}

Lines Concat(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The letter changes at byte 100 to show which end is cut: the first 127 bytes are 100 a and 27 b,
// while the last 127 would hold only 77 a.
const std::string k150 = std::string(100, 'a') + std::string(50, 'b');
const std::string k127 = std::string(100, 'a') + std::string(27, 'b');

// After the n-th performance line the rest of the box is dropped up to its bottom, the gap behind
// that line included. The count starts again at the next top, and lines outside a box stay. n is
// held to 1 to 14, so -7 works as 1 and 15 as 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, Limiting,
    ::testing::Values(
        LimitCase{"five with gaps, n = 3", 3, Concat({{"before"}, Box("Alpha", 5, true), {"after"}}),
                  {"before", Top("Alpha"), "  header", Perf(1), Gap(), Perf(2), Gap(), Perf(3), Bottom(), "after"}},
        LimitCase{"exactly n, then a gap", 3, Box("Bravo", 3, true),
                  {Top("Bravo"), "  header", Perf(1), Gap(), Perf(2), Gap(), Perf(3), Bottom()}},
        LimitCase{"every box on its own", 2, Concat({Box("A", 4, false), {"between"}, Box("B", 1, true)}),
                  Concat({{Top("A"), "  header", Perf(1), Perf(2), Bottom(), "between"}, Box("B", 1, true)})},
        LimitCase{"n = 0 works as 1", 0, Box("C", 3, false), {Top("C"), "  header", Perf(1), Bottom()}},
        LimitCase{"n below 0 works as 1", -7, Box("C", 3, false), {Top("C"), "  header", Perf(1), Bottom()}},
        LimitCase{"n = 15 works as 14", 15, Box("D", 16, false),
                  Concat({{Top("D"), "  header"},
                          [] { Lines l; for (int i = 1; i <= 14; ++i) l.push_back(Perf(i)); return l; }(),
                          {Bottom()}})},
        LimitCase{"a long line keeps 127 bytes", 1, Concat({{k150}, Box("E", 1, false)}),
                  Concat({{k127}, Box("E", 1, false)})},
        LimitCase{"a huge line keeps 127 bytes", 1, Concat({{std::string(3 << 20, 'h')}, Box("E", 1, false)}),
                  Concat({{std::string(127, 'h')}, Box("E", 1, false)})},
        LimitCase{"no box: copied as it stands", 1, {"plain", Perf(1), Perf(2), Gap(), ""},
                  {"plain", Perf(1), Perf(2), Gap(), ""}},
        // A rule at column 42 only, or a line that ends before column 64, is
        // no performance line.
        LimitCase{"short and half lines", 1,
                  {Top("F"), Perf(1), Perf(2).substr(0, 63), std::string(41, ' ') + "\xB3", Bottom()},
                  {Top("F"), Perf(1), Bottom()}},
        // A line with a box's top and bottom ends the box.
        LimitCase{"top and bottom on one line", 1, {Top("G") + kBottom, Perf(1), Perf(2)},
                  {Top("G") + kBottom, Perf(1), Perf(2)}}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return CaseName(info.param.what); });

TEST(Limiting, StartsFromTheTwinEveryTime)
{
    TempProfile profile;
    Lines twin = Concat({Box("A", 9, true), Box("B", 8, false)});
    profile.Write("QuillmarshData/Furlview/E0~Kee", Join(twin));
    LimitPerformances(profile.base(), "E01Kee", 7);
    std::string once = profile.Read("QuillmarshData/Furlview/E01Kee");
    // Had the second run to 7 started from this shorter output, performances 4 to 7 would be
    // missing.
    LimitPerformances(profile.base(), "E01Kee", 3);
    LimitPerformances(profile.base(), "E01Kee", 7);
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/E01Kee"), once);
    // Boxes of 9 and 8 lines both exceed 7, so a plain copy of the twin would fail here.
    EXPECT_NE(once, Join(twin));
}

// The twin has to be opened before the plain file is touched, or the failure would cost the
// existing report.
TEST(Limiting, AMissingTwinIsAFileErrorAndLeavesThePlainFile)
{
    TempProfile profile;
    profile.Write("QuillmarshData/Furlview/E01Kee", "plain\r\n");
    EXPECT_THROW(LimitPerformances(profile.base(), "E01Kee", 3), FileError);
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/E01Kee"), "plain\r\n");
}

}  // namespace
}  // namespace fv
