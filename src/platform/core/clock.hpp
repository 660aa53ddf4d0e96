#pragma once
// The local date and time, behind a seam that tests set to a fixed moment.
#include <optional>

namespace fv {

struct LocalTime {
    int year = 1970, month = 1, day = 1;   // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;  // 24-hour clock
    int isoWeekday = 4;                    // Monday 1 .. Sunday 7
};

// The current local date and time (or the fixed moment a test set).
LocalTime Now();
// Fixes what Now() returns; an empty optional lets the real clock run again.
void SetFixedNow(std::optional<LocalTime> moment);

}  // namespace fv
