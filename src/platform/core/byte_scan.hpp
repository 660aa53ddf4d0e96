#pragma once
// Finding the first of a few bytes in a run of bytes: where a line of report
// text ends. Lines are long and the bytes looked for rare in them, so the
// processor's wide compares look at sixteen bytes at a time where it has
// them; elsewhere the bytes are looked at one by one.
#include <array>

namespace fv {

// The first byte in [at, end) that equals one of the four stops (a stop may
// be given twice); end when there is none.
const char* FindFirstOfFour(const char* at, const char* end, const std::array<unsigned char, 4>& stops);

}  // namespace fv
