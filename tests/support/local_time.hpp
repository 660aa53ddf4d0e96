#pragma once
// A moment of the local clock for tests that fix Now(), written on one line.
#include "platform/core/clock.hpp"

namespace fv {

inline LocalTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second,
                               int isoWeekday)
{
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.isoWeekday = isoWeekday;
    return t;
}

}  // namespace fv
