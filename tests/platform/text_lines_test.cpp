/*
 * Reads small files into lines and writes lines back, checking the bytes on both sides. The
 * reading table gives each case its raw bytes and the lines ReadAllLines must return. The writing
 * test relies on an order: lines go to a LineWriter, and the target changes only at Commit, so a
 * writer destroyed earlier leaves the old file.
 */
#include "platform/core/text_lines.hpp"
#include "support/case_names.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << Escaped(c.bytes);
}


class LineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReading, FollowsTheProgramsRules)
{
    TempFolder folder;
    std::string path = folder.Write("t.txt", GetParam().bytes);
    EXPECT_EQ(ReadAllLines(path), GetParam().lines);
}

// Literals such as "\x1A" "c" are split because a hex escape would otherwise swallow the following
// c as another digit. The case with a NUL passes its length, 5, since the string would end at the
// NUL without it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReading,
    ::testing::Values(
        LineCase{"", {}},
        LineCase{"a\r\nb\r\n", {"a", "b"}},
        LineCase{"a\r\nb", {"a", "b"}},
        LineCase{"a\nb\n", {"a", "b"}},
        LineCase{"a\r\n\r\n", {"a", ""}},
        LineCase{"a\rb\r\nc", {"ab", "c"}},         // a CR with no LF after it is dropped
        LineCase{"a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},  // 0x1A ends the file
        LineCase{"\x1A" "abc", {}},
        LineCase{std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
        LineCase{"\xB3\xC4\r\n", {"\xB3\xC4"}}));

TEST(LineWriting, EndsEveryLineWithCrLfAndReplacesAtomically)
{
    TempFolder folder;
    std::string path = folder.Write("t.txt", "old\r\n");
    {
        LineWriter w(path, OutFile::Replace::Atomically);
        w.WriteLine("one");
        // Until the writer commits, the old content stands.
        EXPECT_EQ(folder.Read("t.txt"), "old\r\n");
        // An empty line still writes its CR LF, which is why the file ends in two of them.
        w.WriteLine("");
        w.Commit();
    }
    EXPECT_EQ(folder.Read("t.txt"), "one\r\n\r\n");
    {
        LineWriter w(path, OutFile::Replace::Atomically);
        w.WriteLine("abandoned");
    }  // destroyed without Commit: nothing replaced, no temporary file left
    EXPECT_EQ(folder.Read("t.txt"), "one\r\n\r\n");
    EXPECT_FALSE(FileExists(TemporaryNameFor(path)));
}

}  // namespace
}  // namespace fv
