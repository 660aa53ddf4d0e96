#include "platform/core/byte_scan.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fv {

const char* FindFirstOfFour(const char* at, const char* end, const std::array<unsigned char, 4>& stops)
{
#if defined(__SSE2__)
    const __m128i s0 = _mm_set1_epi8(static_cast<char>(stops[0]));
    const __m128i s1 = _mm_set1_epi8(static_cast<char>(stops[1]));
    const __m128i s2 = _mm_set1_epi8(static_cast<char>(stops[2]));
    const __m128i s3 = _mm_set1_epi8(static_cast<char>(stops[3]));
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, s0), _mm_cmpeq_epi8(bytes, s1)),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, s2), _mm_cmpeq_epi8(bytes, s3)));
        if (const int mask = _mm_movemask_epi8(hits); mask != 0)
            return at + __builtin_ctz(static_cast<unsigned>(mask));
        at += 16;
    }
#endif
    for (; at < end; ++at) {
        const auto b = static_cast<unsigned char>(*at);
        if (b == stops[0] || b == stops[1] || b == stops[2] || b == stops[3])
            return at;
    }
    return end;
}

}  // namespace fv
