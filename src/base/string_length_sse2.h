// The length of a zero-terminated source sixteen bytes at a time with SSE2,
// and the conversion of such a source piece by piece.
#ifndef LANGFUNC_STRING_LENGTH_SSE2_H
#define LANGFUNC_STRING_LENGTH_SSE2_H

#include <emmintrin.h>
#include <stdint.h>

#include "instruction_set.h"
#include "string_length.h"
#include "tuning.h"
#include "vector.h"

namespace langfunc {

namespace sse2 {

LANGFUNC_SSE2 inline __m128i zero_elements(__m128i block, const uint8_t*)
{
    return _mm_cmpeq_epi8(block, _mm_setzero_si128());
}
LANGFUNC_SSE2 inline __m128i zero_elements(__m128i block, const uint16_t*)
{
    return _mm_cmpeq_epi16(block, _mm_setzero_si128());
}

// True when the four 16-byte blocks at `line` (aligned to 64) hold no zero.
template <typename Element>
LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS inline bool line_without_zero(const Element* line)
{
    const auto* blocks = reinterpret_cast<const __m128i*>(line);
    const __m128i first = _mm_or_si128(zero_elements(_mm_load_si128(blocks), line),
                                       zero_elements(_mm_load_si128(blocks + 1), line));
    const __m128i second = _mm_or_si128(zero_elements(_mm_load_si128(blocks + 2), line),
                                        zero_elements(_mm_load_si128(blocks + 3), line));
    return _mm_movemask_epi8(_mm_or_si128(first, second)) == 0;
}

// Whole blocks are taken only as aligned 16-byte loads holding no zero, and
// whole lines as four of them from a 64-byte boundary: neither crosses into
// another page, so the loads stay within the pages of the string even though
// the last one may read past its zero.
template <typename Element>
LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS int terminated_length(const Element* src, int limit)
{
    constexpr int kBlock = 16 / sizeof(Element);
    constexpr int kLine = static_cast<int>(kCacheLine / sizeof(Element));
    int count = 0;
    while (count < limit) {
        if ((reinterpret_cast<uintptr_t>(src + count) & 63) == 0) {
            while (limit - count >= kLine && line_without_zero(src + count)) count += kLine;
            if (count == limit) break;
        }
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

// The zero lanes of the 16 elements at `src`, one bit each, in order.
LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS inline unsigned zero_lanes_of_16(const uint8_t* src)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    return static_cast<unsigned>(_mm_movemask_epi8(zero_elements(block, src)));
}
LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS inline unsigned zero_lanes_of_16(const uint16_t* src)
{
    const auto* blocks = reinterpret_cast<const __m128i*>(src);
    const __m128i low = zero_elements(_mm_loadu_si128(blocks), src);
    const __m128i high = zero_elements(_mm_loadu_si128(blocks + 1), src);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// terminated_length for short sources: the first 64 elements are read at
// once, when they lie in one page, so that the count comes from one look
// instead of a branch on each block.  0 when the zero lies further on, or
// the 64 elements would cross into another page.
template <typename Element>
LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS inline int short_terminated_length(const Element* src, int limit)
{
    if (!within_one_page(src, kShortSource * sizeof(Element))) return 0;
    const uint32_t low = zero_lanes_of_16(src) | zero_lanes_of_16(src + 16) << 16;
    const uint32_t high = zero_lanes_of_16(src + 32) | zero_lanes_of_16(src + 48) << 16;
    int count = 0;
    if (low != 0) count = __builtin_ctz(low) + 1;
    else if (high != 0) count = 32 + __builtin_ctz(high) + 1;
    else if (limit > kShortSource) return 0;
    else return limit;
    return count < limit ? count : limit;
}

// Converts a zero-terminated source piece by piece: the zero is sought in
// the next kTerminatedPiece elements, which `convert(offset, count)` then converts
// while they are still in the nearest cache, so that a long source is read
// from memory once, not once to be measured and again to be converted.
// Returns the elements up to and including the zero, no more than `limit`.
template <typename Element, typename Convert>
LANGFUNC_SSE2 int convert_terminated_in_pieces(const Element* src, int limit, Convert convert)
{
    const int n = short_terminated_length(src, limit);
    if (n != 0) {
        convert(0, n);
        return n;
    }
    int done = 0;
    for (;;) {
        const int piece = limit - done < kTerminatedPiece ? limit - done : kTerminatedPiece;
        const int found = terminated_length(src + done, piece);
        convert(done, found);
        done += found;
        if (src[done - 1] == 0 || done == limit) return done;
    }
}

}  // namespace sse2

}  // namespace langfunc

#endif
