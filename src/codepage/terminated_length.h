// The length of a zero-terminated source: element by element, or sixteen
// bytes at a time with SSE2.
#ifndef LANGFUNC_TERMINATED_LENGTH_H
#define LANGFUNC_TERMINATED_LENGTH_H

#include <emmintrin.h>
#include <stdint.h>

#include "../module/instruction_set.h"

namespace langfunc {

// The elements of `src` up to and including its first zero, but no more than
// `limit`.
template <typename Element>
int terminated_length_scalar(const Element* src, int limit)
{
    int count = 0;
    while (count < limit)
        if (src[count++] == 0) break;
    return count;
}

namespace sse2 {

LANGFUNC_SSE2 inline __m128i zero_elements(__m128i block, const uint8_t*)
{
    return _mm_cmpeq_epi8(block, _mm_setzero_si128());
}
LANGFUNC_SSE2 inline __m128i zero_elements(__m128i block, const uint16_t*)
{
    return _mm_cmpeq_epi16(block, _mm_setzero_si128());
}

// Whole blocks are taken only as aligned 16-byte loads holding no zero: an
// aligned block never crosses into another page, so the loads stay within
// the pages of the string even though the last one may read past its zero.
template <typename Element>
LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS int terminated_length(const Element* src, int limit)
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

}  // namespace sse2

template <typename Element>
inline int terminated_length(const Element* src, int limit)
{
    if (ActiveInstructionSet() >= InstructionSet::Sse2) return sse2::terminated_length(src, limit);
    return terminated_length_scalar(src, limit);
}

}  // namespace langfunc

#endif
