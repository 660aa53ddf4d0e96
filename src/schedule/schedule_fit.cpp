/*
 * Chooses lines per page and page format by trying one page at the optimum, then one page up to
 * the maximum, then two pages, and otherwise falls back to the optimum over more pages.
 */
#include "schedule/schedule_fit.hpp"

namespace fv {

namespace {

std::uint16_t ClampedToFours(std::uint16_t value)
{
    if (value < 32)
        value = 32;
    if (value > 64)
        value = 64;
    // Clearing the two low bits rounds down: 47 becomes 44.
    return static_cast<std::uint16_t>(value & ~3u);
}

std::uint16_t RoundedUpToFour(std::uint32_t value)
{
    return static_cast<std::uint16_t>((value + 3u) & ~3u);
}

}  // namespace

ScheduleFit FitSchedulePage(std::uint16_t optimum, std::uint16_t maximum, std::uint16_t n)
{
    optimum = ClampedToFours(optimum);
    maximum = ClampedToFours(maximum);
    if (maximum < optimum)
        optimum = maximum;
    if (n <= optimum)
        return {optimum, ScheduleFormat::OnePage};
    if (n <= maximum)
        return {RoundedUpToFour(n), ScheduleFormat::OnePage};
    if (n <= 2u * maximum) {
        // Halves the schedule evenly: 74 lines round to 76, half is 38, giving 40 a page.
        std::uint16_t h = RoundedUpToFour(RoundedUpToFour(n) / 2u);
        if (h < optimum)
            h = optimum;
        if (h > maximum)
            h = maximum;
        return {h, ScheduleFormat::TwoPages};
    }
    return {optimum, ScheduleFormat::MorePages};
}

}  // namespace fv
