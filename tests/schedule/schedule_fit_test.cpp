/*
 * Checks how FitSchedulePage turns a line count and two limits into lines per page and a one-page,
 * two-page or longer format. A table pins single results, and a sweep then compares two pairs of
 * limits that should round to the same values.
 */
#include "schedule/schedule_fit.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace fv {
namespace {

// The name is used unchanged as the test name, so it may hold only letters, digits and
// underscores.
struct FitCase {
    const char* name;
    std::uint16_t optimum, maximum, n;
    std::uint16_t lines;
    ScheduleFormat format;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FitSchedulePageTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitSchedulePageTable, GivesLinesPerPageAndFormat)
{
    const FitCase& c = GetParam();
    ScheduleFit fit = FitSchedulePage(c.optimum, c.maximum, c.n);
    EXPECT_EQ(fit.linesPerPage, c.lines);
    EXPECT_EQ(fit.format, c.format);
}

// Limits are first cut to multiples of four within 32 to 64. Then 65 lines exceed 64, half is 33,
// and rounding up to four gives 36. Limits 48 and 40 lower the optimum to 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitSchedulePageTable,
    ::testing::Values(
        FitCase{"FewLinesTakeTheOptimum", 32, 64, 20, 32, ScheduleFormat::OnePage},
        FitCase{"UpToTheMaximumRoundedToFour", 32, 64, 50, 52, ScheduleFormat::OnePage},
        FitCase{"ExactlyTheMaximum", 32, 64, 64, 64, ScheduleFormat::OnePage},
        FitCase{"HalfRoundedUpTwice", 32, 64, 65, 36, ScheduleFormat::TwoPages},
        FitCase{"HundredLinesInTwoHalves", 32, 64, 100, 52, ScheduleFormat::TwoPages},
        FitCase{"TwiceTheMaximum", 32, 64, 128, 64, ScheduleFormat::TwoPages},
        FitCase{"MoreThanTwoPages", 32, 64, 129, 32, ScheduleFormat::MorePages},
        FitCase{"MaximumBelowOptimumLowersIt", 48, 40, 45, 40, ScheduleFormat::TwoPages},
        FitCase{"HalfRaisedToTheOptimum", 48, 64, 70, 48, ScheduleFormat::TwoPages},
        FitCase{"MaximumRoundsDownToFour", 32, 63, 62, 32, ScheduleFormat::TwoPages},
        FitCase{"CountsBelowTheRangeClampTo32", 10, 20, 40, 32, ScheduleFormat::TwoPages},
        FitCase{"OneLine", 32, 64, 1, 32, ScheduleFormat::OnePage}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// 34 rounds down to 32 and 66 clamps to 64: the same fit for every count.
TEST(FitSchedulePage, OutOfStepCountsBehaveAsTheirRoundedValues)
{
    // Counts up to 300 pass both format changes, after 64 and after 128.
    for (std::uint16_t n = 1; n <= 300; ++n) {
        ScheduleFit odd = FitSchedulePage(34, 66, n);
        ScheduleFit even = FitSchedulePage(32, 64, n);
        EXPECT_EQ(odd.linesPerPage, even.linesPerPage) << n << " lines";
        EXPECT_EQ(odd.format, even.format) << n << " lines";
    }
}

}  // namespace
}  // namespace fv
