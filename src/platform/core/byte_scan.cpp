#include "platform/core/byte_scan.hpp"

#include <algorithm>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fv {

namespace {
bool IsStop(unsigned char b, const std::array<unsigned char, 4>& stops)
{
    return b == stops[0] || b == stops[1] || b == stops[2] || b == stops[3];
}

#if defined(__SSE2__)
// Four stops, each in every byte of a wide register.
struct WideStops {
    explicit WideStops(const std::array<unsigned char, 4>& stops)
        : s0(_mm_set1_epi8(static_cast<char>(stops[0]))), s1(_mm_set1_epi8(static_cast<char>(stops[1]))),
          s2(_mm_set1_epi8(static_cast<char>(stops[2]))), s3(_mm_set1_epi8(static_cast<char>(stops[3])))
    {
    }
    // A bit for each of the sixteen bytes that equals a stop.
    std::uint32_t Mask(__m128i bytes) const
    {
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, s0), _mm_cmpeq_epi8(bytes, s1)),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, s2), _mm_cmpeq_epi8(bytes, s3)));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
    }
    __m128i s0, s1, s2, s3;
};
#endif
}  // namespace

const char* FindFirstOfFour(const char* at, const char* end, const std::array<unsigned char, 4>& stops)
{
#if defined(__SSE2__)
    const WideStops wide(stops);
    while (end - at >= 16) {
        if (const std::uint32_t mask = wide.Mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))); mask != 0)
            return at + __builtin_ctz(mask);
        at += 16;
    }
#endif
    for (; at < end; ++at)
        if (IsStop(static_cast<unsigned char>(*at), stops))
            return at;
    return end;
}

std::size_t WrittenLinesLength(const char* at, std::size_t n)
{
    // A run is whole written lines while every CR has an LF right after it,
    // every LF a CR right before it, and no 0x1A stands in it; it ends after
    // the last LF before the first byte that breaks this.
    std::size_t i = 0;
    std::size_t wholeLines = 0;  // just past the last LF of the run so far
    bool crBefore = false;       // the byte before i is a CR
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i eof = _mm_set1_epi8(0x1A);
    for (; n - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
        const auto crs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
        const auto lfs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        const auto eofs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, eof)));
        // Where an LF must stand: after every CR, the one before the block included.
        const std::uint32_t wanted = ((crs << 1) | (crBefore ? 1u : 0u)) & 0xFFFFu;
        const std::uint32_t broken = (wanted ^ lfs) | eofs;
        if (broken != 0) {
            const std::uint32_t before = lfs & ((1u << __builtin_ctz(broken)) - 1u);
            return before ? i + 32 - static_cast<std::size_t>(__builtin_clz(before)) : wholeLines;
        }
        if (lfs != 0)
            wholeLines = i + 32 - static_cast<std::size_t>(__builtin_clz(lfs));
        crBefore = (crs & 0x8000u) != 0;
    }
#endif
    for (; i < n; ++i) {
        const char b = at[i];
        if (b == '\n') {
            if (!crBefore)
                return wholeLines;
            wholeLines = i + 1;
        } else if (crBefore || b == 0x1A) {
            return wholeLines;
        }
        crBefore = b == '\r';
    }
    return wholeLines;
}


std::size_t FindPairStart(const char* at, std::size_t n, std::size_t from, std::size_t span,
                          const std::array<unsigned char, 4>& first, const std::array<unsigned char, 4>& last)
{
    if (span == 0 || span > n)
        return n;
    const std::size_t end = n - span + 1;  // the starts that leave room for span bytes
    std::size_t i = from;
#if defined(__SSE2__)
    const WideStops wideFirst(first), wideLast(last);
    for (; i < end && end - i >= 16; i += 16) {
        const std::uint32_t firsts = wideFirst.Mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i)));
        if (firsts == 0)
            continue;
        const std::uint32_t lasts = wideLast.Mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i + span - 1)));
        if (const std::uint32_t both = firsts & lasts; both != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(both));
    }
#endif
    for (; i < end; ++i)
        if (IsStop(static_cast<unsigned char>(at[i]), first) && IsStop(static_cast<unsigned char>(at[i + span - 1]), last))
            return i;
    return n;
}

std::size_t LongestWrittenLine(const char* at, std::size_t n)
{
    // The lines are the gaps between one LF and the next, measured at every
    // LF that the wide compares find.
    std::size_t longest = 0;
    std::size_t after = 0;  // where the line after the last LF seen starts
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; n - i >= 16; i += 16) {
        auto lfs = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i)), lf)));
        for (; lfs != 0; lfs &= lfs - 1) {
            const std::size_t end = i + static_cast<std::size_t>(__builtin_ctz(lfs)) + 1;
            longest = std::max(longest, end - after);
            after = end;
        }
    }
#endif
    for (; i < n; ++i) {
        if (at[i] == '\n') {
            longest = std::max(longest, i + 1 - after);
            after = i + 1;
        }
    }
    // Each gap holds its line's CR LF.
    return longest >= 2 ? longest - 2 : 0;
}

std::size_t CountByte(const char* at, std::size_t n, unsigned char byte)
{
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    for (; n - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
        count += static_cast<std::size_t>(
            __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))));
    }
#endif
    for (; i < n; ++i)
        count += static_cast<unsigned char>(at[i]) == byte;
    return count;
}

std::size_t LineStartIn(const char* at, std::size_t n)
{
#if defined(__SSE2__)
    // Sixteen bytes at a time from the end; the highest bit set is the last LF.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (n >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + n - 16));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)); mask != 0)
            return n - 16 + static_cast<std::size_t>(31 - __builtin_clz(static_cast<unsigned>(mask))) + 1;
        n -= 16;
    }
#endif
    while (n > 0 && at[n - 1] != '\n')
        --n;
    return n;
}

}  // namespace fv
