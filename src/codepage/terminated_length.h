// The length of a zero-terminated source, found sixteen bytes at a time.
#ifndef LANGFUNC_TERMINATED_LENGTH_H
#define LANGFUNC_TERMINATED_LENGTH_H

#include <emmintrin.h>
#include <stdint.h>

namespace langfunc {

inline __m128i zero_elements(__m128i block, const uint8_t*) { return _mm_cmpeq_epi8(block, _mm_setzero_si128()); }
inline __m128i zero_elements(__m128i block, const uint16_t*) { return _mm_cmpeq_epi16(block, _mm_setzero_si128()); }

// The elements of `src` up to and including its first zero, but no more than
// `limit`.  Whole blocks are taken only as aligned 16-byte loads holding no
// zero: an aligned block never crosses into another page, so the loads stay
// within the pages of the string even though the last one may read past its
// zero.  Those bytes lie outside the caller's object, which AddressSanitizer
// would report; the real DLL's guard-page tests prove the bound instead.
template <typename Element>
__attribute__((no_sanitize("address"))) int terminated_length(const Element* src, int limit)
{
    constexpr int kBlock = 16 / sizeof(Element);
    int count = 0;
    while (count < limit) {
        if ((reinterpret_cast<uintptr_t>(src + count) & 15) == 0 && limit - count >= kBlock) {
            const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(src + count));
            if (_mm_movemask_epi8(zero_elements(block, src)) == 0) {
                count += kBlock;
                continue;
            }
        }
        if (src[count++] == 0) break;
    }
    return count;
}

}  // namespace langfunc

#endif
