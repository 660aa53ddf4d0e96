#pragma once
// Fitting the simulcast schedule to pages: how many lines a page (or a column
// of a 2-up sheet) holds, and whether the schedule takes one page, two, or more.
#include <cstdint>

namespace fv {

enum class ScheduleFormat : std::uint16_t { OnePage = 1, TwoPages = 2, MorePages = 3 };

struct ScheduleFit {
    std::uint16_t linesPerPage;  // L
    ScheduleFormat format;       // F
};

// For n schedule lines (n at least 1) under the optimum and maximum line
// counts of the line-spacing dialog. Both counts are first clamped into 32..64
// and rounded down to a multiple of 4; a maximum below the optimum lowers the
// optimum to it.
ScheduleFit FitSchedulePage(std::uint16_t optimum, std::uint16_t maximum, std::uint16_t n);

}  // namespace fv
