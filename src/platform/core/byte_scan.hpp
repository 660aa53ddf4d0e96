#pragma once
// Scans over runs of bytes that the text readers make many times a line:
// where a line of report text ends, whether a run is already lines as the
// program writes them, how many line ends a run holds. Lines are long and the
// bytes looked for rare in them, so the processor's wide compares look at
// sixteen bytes at a time where it has them; elsewhere the bytes are looked
// at one by one.
#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// 0x20); end when there is none. Inline: it is called for every short line
// of a print file.
inline const char* FindFirstBelow(const char* at, const char* end, unsigned char limit)
{
    if (limit == 0)
        return end;
#if defined(__SSE2__)
    // A byte is below the limit when it equals its minimum with limit - 1.
    const __m128i highest = _mm_set1_epi8(static_cast<char>(limit - 1));
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highest), bytes);
        if (const int mask = _mm_movemask_epi8(below); mask != 0)
            return at + __builtin_ctz(static_cast<unsigned>(mask));
        at += 16;
    }
#endif
    for (; at < end; ++at)
        if (static_cast<unsigned char>(*at) < limit)
            return at;
    return end;
}

// The length of the longest line in [at, at + n), a run of whole written
// lines (as WrittenLinesLength takes them), without its CR LF.
std::size_t LongestWrittenLine(const char* at, std::size_t n);

// Where the line that [at, at + n) ends in starts: one past the last LF in
// it, or 0 when it holds none.
std::size_t LineStartIn(const char* at, std::size_t n);

// How many bytes of [at, at + n) equal `byte`.
std::size_t CountByte(const char* at, std::size_t n, unsigned char byte);

}  // namespace fv
