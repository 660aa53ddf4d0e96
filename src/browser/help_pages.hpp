#pragma once
// The help pages the "?" menu shows in the viewer, relative to BaseFolder.

namespace fv {

inline constexpr const char* kHelpPageAt = "Help/@-Report.HLP";
inline constexpr const char* kHelpPageA = "Help/A-Report.HLP";
inline constexpr const char* kHelpPageX = "Help/X-Report.HLP";
inline constexpr const char* kHelpPageE = "Help/E-Report.HLP";
inline constexpr const char* kHelpPageB = "Help/B-Report.HLP";

}  // namespace fv
