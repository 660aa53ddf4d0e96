#pragma once
// The eight print modes: 0..3 print through the printer driver, 4..7 as raw
// PCL. Each mode has a display text of 29 characters and hands its composer a
// layout letter, "J", "I", "H" or "G" in mode order within each family.
#include <string_view>

namespace fv {

inline constexpr int kPrintModeCount = 8;

std::string_view PrintModeText(int mode);
// The layout letter of a mode: the letter (mode mod 4) places before 'J'.
char LayoutLetter(int mode);
// True for the raw PCL modes 4..7.
bool IsPclMode(int mode);

}  // namespace fv
