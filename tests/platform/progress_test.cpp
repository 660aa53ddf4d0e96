// What a stage of long work says: its counts filled into its text.
#include "platform/core/progress.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(StageText, FillsTheCountsWithCommasBetweenThousands)
{
    struct Case {
        const char* text;
        std::uint64_t total, done;
        const char* shown;
    } cases[] = {
        {"Composing sheet {done} of {total}", 2336, 812, "Composing sheet 812 of 2,336"},
        {"Splitting {done} of {total} reports", 901, 412, "Splitting 412 of 901 reports"},
        {"Composing sheet {done} of {total}", 1234567, 1000, "Composing sheet 1,000 of 1,234,567"},
        {"Composing sheet {done} of {total}", 999, 0, "Composing sheet 0 of 999"},
        // A count past its total is shown as the total; an unknown total leaves the count alone.
        {"Composing sheet {done} of {total}", 3, 4, "Composing sheet 3 of 3"},
        {"Counting the sheets ({done})", 0, 12345, "Counting the sheets (12,345)"},
        {"Sending to Laser", 40000, 16384, "Sending to Laser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(StageText({c.text, c.total}, c.done), c.shown);
    }
}

TEST(NoProgress, NeverStops)
{
    Progress& none = NoProgress();
    none.Begin({"Composing sheet {done} of {total}", 2});
    EXPECT_NO_THROW(none.Advance(1));
    EXPECT_NO_THROW(none.Advance(2));
    none.Pause();
}

}  // namespace
}  // namespace fv
