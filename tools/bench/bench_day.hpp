#pragma once
// What the benchmarks of the day's stages share: the settings of the intake
// in every figure and the name that find looks for.
#include "state/run_state.hpp"

#include <string>

namespace fv::bench {

// Every kind and every group listed, the E reports cut to three performance
// lines.
inline fv::RunState DayState(const std::string& base)
{
    fv::RunState state;
    state.BaseFolder = base;
    state.settings.ReportKinds = "AXEB";
    state.settings.TrackLetters = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    state.settings.EMax = 3;
    return state;
}

inline constexpr const char* kFoundName = "Golden Rebel";

}  // namespace fv::bench
