/*
 * Checks the PCL command builders byte for byte and the channel that carries them to a file. Each
 * builder row writes through a freshly opened channel, and the file is compared once the channel
 * is closed, since written bytes may wait in a buffer until then. The number tests cover the
 * formatting the commands rely on. The channel tests cover its life: truncating, reopening,
 * closing twice, long output, and errors that may surface only at a later write or at the close.
 */
#include "printing/pcl_commands.hpp"
#include "platform/core/errors.hpp"
#include "support/host.hpp"
#include "support/case_names.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fv {
namespace {

// Kept apart from the text that follows it: in a single literal "\x1BE" the E would be read as one
// more hex digit of the escape.
const std::string ESC = "\x1B";

struct BuilderCase {
    const char* what;
    // Receives a channel that is already open and must leave it open, as the test closes it
    // itself.
    std::function<void(PclChannel&)> build;
    std::string bytes;
};

// GoogleTest finds this by argument lookup and shows the label of a failing row instead of a dump
// of the object's bytes.
void PrintTo(const BuilderCase& c, std::ostream* os)
{
    *os << c.what;
}


class Builders : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(Builders, WriteTheExactSequence)
{
    const BuilderCase& c = GetParam();
    TempFolder folder;
    PclChannel out;
    out.PclOpen(folder.path() + "Furlview.PCL");
    c.build(out);
    out.PclClose();
    EXPECT_EQ(folder.Read("Furlview.PCL"), c.bytes) << c.what;
}

// Cursor rows give x first, but the sequence puts the vertical move first: (1080, 90) becomes
// "090v01080H". A relative move carries its sign, plus for zero too; an absolute one has a 0
// there, so -5 comes out as "05". A font pitch of 0 leaves out the h field and turns the spacing
// from "s0p" to "s1p". The raw bytes need their explicit length of 4, or the leading zero byte
// would end the string at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, Builders,
    ::testing::Values(
        BuilderCase{"reset", [](PclChannel& o) { o.PclReset(); }, ESC + "E"},
        BuilderCase{"duplex", [](PclChannel& o) { o.PclDuplex(1); }, ESC + "&l1S"},
        BuilderCase{"paper size", [](PclChannel& o) { o.PclPaperSize(3); }, ESC + "&l3A"},
        BuilderCase{"orientation", [](PclChannel& o) { o.PclOrientation(1); }, ESC + "&l1O"},
        BuilderCase{"orientation 255", [](PclChannel& o) { o.PclOrientation(255); }, ESC + "&l255O"},
        BuilderCase{"symbol set", [](PclChannel& o) { o.PclSymbolSet(10); }, ESC + "(10U"},
        BuilderCase{"font 16.67/8.5", [](PclChannel& o) { o.PclFont(0, 2, 0, 16.67, 8.5); },
                    ESC + "(s0p16.67h8.50v0s2b0T"},
        BuilderCase{"font 12/10", [](PclChannel& o) { o.PclFont(0, 2, 0, 12, 10); },
                    ESC + "(s0p12.00h10.00v0s2b0T"},
        BuilderCase{"font pitch 0", [](PclChannel& o) { o.PclFont(4, 0, 1, 0, 12); }, ESC + "(s1p12.00v1s0b4T"},
        BuilderCase{"font weight -3", [](PclChannel& o) { o.PclFont(0, -3, 0, 10, 10); },
                    ESC + "(s0p10.00h10.00v0s-3b0T"},
        BuilderCase{"cursor absolute decipoints", [](PclChannel& o) { o.PclCursor(1080, 90, true, false); },
                    ESC + "&a090v01080H"},
        BuilderCase{"cursor relative rows", [](PclChannel& o) { o.PclCursor(-5, 10, false, true); },
                    ESC + "&a+10r-5C"},
        BuilderCase{"cursor absolute rows loses the sign", [](PclChannel& o) { o.PclCursor(-5, 10, false, false); },
                    ESC + "&a010r05C"},
        BuilderCase{"cursor relative zero is plus", [](PclChannel& o) { o.PclCursor(0, -7, true, true); },
                    ESC + "&a-7v+0H"},
        BuilderCase{"raw bytes", [](PclChannel& o) { o.PclWrite(std::string("\x00\x0C\xFF\x1B", 4)); },
                    std::string("\x00\x0C\xFF\x1B", 4)}),
    [](const ::testing::TestParamInfo<BuilderCase>& info) { return CaseName(info.param.what); });

TEST(Numbers, IntegersShortestAndRealsWithTwoDecimals)
{
    EXPECT_EQ(PclInteger(0), "0");
    EXPECT_EQ(PclInteger(12), "12");
    EXPECT_EQ(PclInteger(-2), "-2");
    EXPECT_EQ(PclReal(16.67), "16.67");
    EXPECT_EQ(PclReal(8.5), "8.50");
    EXPECT_EQ(PclReal(12), "12.00");
    EXPECT_EQ(PclReal(10), "10.00");
    EXPECT_EQ(PclReal(16.666), "16.67");
    // 22 counts the escape byte, the 16.67 and 8.50 at five and four characters, and the twelve
    // remaining letters, digits and the bracket.
    EXPECT_EQ(PclFontBytes(0, 2, 0, 16.67, 8.5).size(), 22u);
}

TEST(Channel, OpensTruncatingClosesOnceAndReopensCleanly)
{
    TempFolder folder;
    const std::string first = folder.Write("a.PCL", "old content that must go");
    const std::string second = folder.path() + "b.PCL";
    PclChannel out;
    out.PclClose();  // closed: nothing happens
    EXPECT_FALSE(out.IsOpen());

    out.PclOpen(first);
    EXPECT_TRUE(out.IsOpen());
    out.PclWrite("one");
    // Opening while a file is open must finish that file first, which is why "one" can be read
    // back before any explicit close.
    out.PclOpen(second);  // closes the first file, complete
    EXPECT_EQ(folder.Read("a.PCL"), "one");
    out.PclWrite("two");
    out.PclClose();
    // The second close must do nothing, like the one on the channel that was never opened.
    out.PclClose();
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(folder.Read("b.PCL"), "two");
}

TEST(Channel, LargeOutputArrivesWholeAndInOrder)
{
    TempFolder folder;
    PclChannel out;
    out.PclOpen(folder.path() + "Furlview.PCL");
    std::string expected;
    // Every piece differs from the others, so a lost, repeated or swapped buffer shows in the
    // comparison; together they come to 288,890 bytes.
    for (int i = 0; i < 50000; ++i) {
        std::string piece = std::to_string(i) + "\x0C";
        out.PclWrite(piece);
        expected += piece;
    }
    out.PclClose();
    EXPECT_EQ(folder.Read("Furlview.PCL"), expected);
}

TEST(Channel, FailuresThrowFileError)
{
    FV_NEEDS_FULL_DEVICE();
    TempFolder folder;
    PclChannel out;
    EXPECT_THROW(out.PclOpen(folder.path() + "no such folder/Furlview.PCL"), FileError);
    // A failed open leaves the channel closed, so the write that follows has no file and must
    // throw as well.
    EXPECT_FALSE(out.IsOpen());
    EXPECT_THROW(out.PclWrite("x"), FileError);

    out.PclOpen(kFullDevice);
    // These 1000 bytes are accepted without an error; the full device is noticed only when the
    // close writes them out.
    out.PclWrite(std::string(1000, 'x'));
    EXPECT_THROW(out.PclClose(), FileError);
    // The channel counts as closed even though its close threw, so it can be used again.
    EXPECT_FALSE(out.IsOpen());
}

TEST(Channel, AFailingWriteOfALongOutputIsReportedAndTheChannelStillCloses)
{
    FV_NEEDS_FULL_DEVICE();
    // Several buffers' worth: the full buffers are written in the background.
    PclChannel out;
    out.PclOpen(kFullDevice);
    const std::string block(64 * 1024, 'x');
    // 64 blocks of 64 KiB make 4 MiB. The writes and the close stand in one expectation because
    // the error may come from whichever call first learns of the failed background write.
    EXPECT_THROW(
        {
            for (int i = 0; i < 64; ++i)
                out.PclWrite(block);
            out.PclClose();
        },
        FileError);
    // Opening again must not throw the old error a second time, and the block written next must go
    // through to a normal close.
    out.PclOpen("/dev/null");  // the failed file is let go
    out.PclWrite(block);
    out.PclClose();
    EXPECT_FALSE(out.IsOpen());
}

}  // namespace
}  // namespace fv
