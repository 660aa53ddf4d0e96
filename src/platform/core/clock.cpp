/*
 * Answers requests for the time from one stored optional moment while it is set, and otherwise
 * from the system clock converted to local time.
 */
#include "platform/core/clock.hpp"

#include <ctime>

namespace fv {

namespace {
std::optional<LocalTime>& Fixed()
{
    static std::optional<LocalTime> fixed;
    return fixed;
}
}  // namespace

LocalTime Now()
{
    if (Fixed())
        return *Fixed();
    std::time_t now = std::time(nullptr);
    std::tm local {};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // tm_wday counts from Sunday as 0, so Sunday becomes 7 while Monday to Saturday keep 1 to 6.
    t.isoWeekday = local.tm_wday == 0 ? 7 : local.tm_wday;
    return t;
}

void SetFixedNow(std::optional<LocalTime> moment)
{
    Fixed() = moment;
}

}  // namespace fv
