#pragma once
// Scans over runs of bytes that the text readers make many times a line:
// where a line of report text ends, whether a run is already lines as the
// program writes them, how many line ends a run holds. Lines are long and the
// bytes looked for rare in them, so the processor's wide compares look at
// sixteen bytes at a time where it has them; elsewhere the bytes are looked
// at one by one.
#include <array>
#include <cstddef>

namespace fv {

// The first byte in [at, end) that equals one of the four stops (a stop may
// be given twice); end when there is none.
const char* FindFirstOfFour(const char* at, const char* end, const std::array<unsigned char, 4>& stops);

// The length of the longest start of [at, at + n) that is whole lines just as
// the text-file rules read them and write them again: every line ends with CR
// LF, and no other CR, no other LF and no 0x1A stand in it. 0 when the first
// line is not such a line or does not end within the run.
std::size_t WrittenLinesLength(const char* at, std::size_t n);

// The first i from `from` on, with i + span <= n, where the byte at i is one
// of `first` and the byte at i + span - 1 one of `last` (span >= 1; a stop
// may be given twice): where a text may start whose first and last bytes
// are given; n when there is none.
std::size_t FindPairStart(const char* at, std::size_t n, std::size_t from, std::size_t span,
                          const std::array<unsigned char, 4>& first, const std::array<unsigned char, 4>& last);

// The first byte in [at, end) below `limit` (a control byte, for a limit of
// 0x20); end when there is none.
const char* FindFirstBelow(const char* at, const char* end, unsigned char limit);

// How many bytes of [at, at + n) equal `byte`.
std::size_t CountByte(const char* at, std::size_t n, unsigned char byte);

}  // namespace fv
