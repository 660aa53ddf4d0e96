#include "platform/core/byte_scan.hpp"
#include "platform/core/text_lines.hpp"
#include "support/case_names.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

std::string Line(std::size_t length, char fill = 'x')
{
    return std::string(length, fill) + "\r\n";
}

struct WrittenCase {
    const char* what;
    std::string bytes;
    std::size_t whole;  // the length of its start that is whole written lines
};

void PrintTo(const WrittenCase& c, std::ostream* os)
{
    *os << c.what;
}

class WrittenLines : public ::testing::TestWithParam<WrittenCase> {};

// Lines of 14 and 30 bytes put the bytes that break the run on both sides of
// the sixteen-byte steps of the wide compares.
TEST_P(WrittenLines, EndAfterTheLastLineBeforeAnyOtherLineEnding)
{
    EXPECT_EQ(WrittenLinesLength(GetParam().bytes.data(), GetParam().bytes.size()), GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenLines,
    ::testing::Values(
        WrittenCase{"nothing", "", 0},
        WrittenCase{"one line", Line(3), 5},
        WrittenCase{"a line without its end", Line(3) + "abc", 5},
        WrittenCase{"an LF alone", Line(14) + "ab\ncd\r\n", 16},
        WrittenCase{"a CR alone", Line(30) + "ab\rcd\r\n", 32},
        WrittenCase{"a CR before CR LF", Line(14) + "ab\r\r\n", 16},
        WrittenCase{"an end of file byte", Line(30) + "a\x1A\r\n", 32},
        WrittenCase{"a CR as the last byte", Line(14) + "abc\r", 16},
        WrittenCase{"CR LF across a step", Line(15) + Line(30), 17 + 32},
        WrittenCase{"an LF first", "\n" + Line(20), 0},
        WrittenCase{"many lines", Line(79) + Line(0) + Line(79) + Line(1), 81 + 2 + 81 + 3}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) { return CaseName(info.param.what); });

TEST(CountByte, CountsEveryHitAcrossTheWideSteps)
{
    const std::string text = Line(14) + Line(30) + "\n\n\n" + Line(3);
    EXPECT_EQ(CountByte(text.data(), text.size(), '\n'), 6u);
    EXPECT_EQ(CountByte(text.data(), text.size(), '\r'), 3u);
    EXPECT_EQ(CountByte(text.data(), 0, '\n'), 0u);
}

// Copying a file line by line goes over runs of written lines whole; a line
// that straddles the reader's block, and the lines around one in another
// form, come out by the rules all the same.
TEST(CopyLines, RunsOfWrittenLinesAcrossTheReadersBlock)
{
    TempFolder folder;
    std::string text, expected;
    for (int i = 0; text.size() < 70000; ++i) {
        const std::string body(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        text += i % 311 == 5 ? body + "\r\r\n" : i % 499 == 7 ? body + "\n" : body + "\r\n";
        expected += body + "\r\n";
    }
    text += "last\x1A" "after\r\n";
    expected += "last\r\n";
    const std::string path = folder.Write("in.txt", text);
    {
        LineReader in(path);
        LineWriter out(folder.path() + "out.txt");
        CopyLines(in, out);
        out.Commit();
    }
    EXPECT_TRUE(folder.Read("out.txt") == expected);
}

}  // namespace
}  // namespace fv
