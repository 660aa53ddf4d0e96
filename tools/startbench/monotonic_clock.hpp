#pragma once
// The clock the start-up benchmarks tell their moments by: CLOCK_MONOTONIC,
// in nanoseconds, the same in every process of the machine.
#include <ctime>

inline long long MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}
