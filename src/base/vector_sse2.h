// The byte range tests of SSE2, which the byte maps and the comparisons share.
#ifndef LANGFUNC_VECTOR_SSE2_H
#define LANGFUNC_VECTOR_SSE2_H

#include <emmintrin.h>

#include "instruction_set.h"
#include "vector.h"

namespace langfunc {

namespace sse2 {

// All-ones in each lane whose byte lies in First..Last: moving First to -128
// turns the unsigned range test into one signed comparison.
template <int First, int Last>
LANGFUNC_SSE2 inline __m128i in_range(__m128i v)
{
    static_assert(0 <= First && First <= Last && Last <= 0xFF && Last - First < 0xFF);
    const __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - First)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-0x80 + Last - First + 1)));
}

// `offset` in the lanes of `mask`, zero elsewhere.
LANGFUNC_SSE2 inline __m128i offset_where(__m128i mask, int offset)
{
    return _mm_and_si128(mask, _mm_set1_epi8(static_cast<char>(offset)));
}

}  // namespace sse2

}  // namespace langfunc

#endif
