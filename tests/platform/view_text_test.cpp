/*
 * Turns files into the text a viewer shows and compares it with the exact expected string. Unlike
 * a reader that stops at an end-of-file byte, ReadViewText keeps such bytes and breaks lines only
 * at LF, taking a CR just before it away. Two limits act together: one cuts a long line and marks
 * how many characters are missing, the other stops after enough text and marks how many lines are
 * left out. The table uses tiny limits, while the last two tests run the default ones on files of
 * many megabytes.
 */
#include "platform/core/view_text.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

struct ViewCase {
    const char* name;
    std::string bytes;
    std::string shown;
    // Cases that leave this out run with the default limit; those about cut files set 10.
    std::size_t maxText = kViewerTextBytes;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewText : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewText, ShowsEveryByteAndBreaksLinesAtLf)
{
    TempFolder folder;
    std::string path = folder.Write("page", GetParam().bytes);
    // Lines are cut at 8 characters here, so "123456789abc" shows its first 8 and a mark for the
    // other 4.
    EXPECT_EQ(ReadViewText(path, 8, GetParam().maxText), GetParam().shown);
}

// With a limit of 10, "aaaa" and "bbbb" take 5 each with their line breaks and reach it exactly; a
// mark follows only if more lines remain. A cut line counts by what is shown of it, mark included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewText,
    ::testing::Values(
        ViewCase{"CrLfEndsALine", "one\r\ntwo\r\n", "one\ntwo"},
        ViewCase{"LoneCrIsShown", "a\rb\r\n\r", "a\rb\n\r"},
        ViewCase{"EverythingAfterEndOfFileByteIsShown", "a\x1A" "b\r\nc", "a\x1A" "b\nc"},
        ViewCase{"EmptyLinesStay", "\r\n\r\nx\n", "\n\nx"},
        ViewCase{"EveryByteValue", std::string("\0\x01\x7F\xFF", 4), std::string("\0\x01\x7F\xFF", 4)},
        ViewCase{"LongLineIsCutWithAMark", "123456789abc\r\nshort", "12345678" + CutLineMark(4) + "\nshort"},
        ViewCase{"LastLineCutToo", "x\n123456789", "x\n12345678" + CutLineMark(1)},
        ViewCase{"ExactlyTheLimitIsNotCut", "12345678\r\n", "12345678"},
        ViewCase{"ACrBeforeTheLfIsNoCharacterOfACutLine", "123456789\r\n", "12345678" + CutLineMark(1)},
        // Ten bytes of text at most: the lines that reach them, then the
        // count of the lines left out.
        ViewCase{"ABigFileEndsWithTheCountOfTheLinesLeftOut", "aaaa\r\nbbbb\r\ncccc\r\ndd",
                 "aaaa\nbbbb\n" + CutFileMark(2), 10},
        ViewCase{"AnEmptyLineLeftOutCounts", "aaaa\r\nbbbb\r\n\r\n", "aaaa\nbbbb\n" + CutFileMark(1), 10},
        ViewCase{"ExactlyTheMostTextIsNotCut", "aaaa\r\nbbbb\r\n", "aaaa\nbbbb", 10},
        ViewCase{"ACutLineCountsAsShown", "123456789abc\nx\ny", "12345678" + CutLineMark(4) + "\n" + CutFileMark(2), 10}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(ViewTextLimits, AHugeLineIsShownAsItsFirst4096Characters)
{
    TempFolder folder;
    // The line is far longer than what is shown of it, yet "after" must still appear: the
    // characters cut away do not use up the text limit.
    std::string line(20 * 1024 * 1024, 'L');
    std::string path = folder.Write("huge", "\x0C@A01Kee\r\n" + line + "\r\nafter\r\n");
    std::string shown = ReadViewText(path);
    EXPECT_GE(kViewerLineChars, 4096u);
    EXPECT_EQ(shown, "\x0C@A01Kee\n" + line.substr(0, kViewerLineChars) +
                         CutLineMark(line.size() - kViewerLineChars) + "\nafter");
}

TEST(ViewTextLimits, AHugeReportIsShownAsItsFirstMegabytesAndTheCountOfTheRest)
{
    TempFolder folder;
    // 79 characters and the LF make 80. Rounding the division up includes the line that crosses
    // the limit: for 8 MiB that is 104,858 lines, or 8,388,640 bytes.
    const std::string line(79, 'R');
    // Each line takes 80 bytes of the text: the one that reaches the most is the last shown.
    const std::size_t shownLines = (kViewerTextBytes + 79) / 80, leftOut = 5000;
    std::string bytes;
    for (std::size_t i = 0; i < shownLines + leftOut; ++i)
        bytes += line + "\r\n";
    std::string shown = ReadViewText(folder.Write("huge", bytes));
    EXPECT_GE(kViewerTextBytes, 8u << 20);
    std::string expected;
    for (std::size_t i = 0; i < shownLines; ++i)
        expected += line + "\n";
    // Compared inside EXPECT_TRUE so that a failure prints only the last 200 characters, where the
    // mark stands, and not megabytes of text.
    EXPECT_TRUE(shown == expected + CutFileMark(leftOut)) << shown.substr(shown.size() - 200);
}

}  // namespace
}  // namespace fv
