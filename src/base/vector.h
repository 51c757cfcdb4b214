// The vector helpers that the paths of several families share: the page
// test of a block read past a terminator, the alignment of a target, and
// the byte range tests of SSE2.
#ifndef LANGFUNC_VECTOR_H
#define LANGFUNC_VECTOR_H

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "instruction_set.h"

namespace langfunc {

// True when `size` bytes from `at` lie in one page, so that reading them
// cannot fault if the first one can be read.
inline bool within_one_page(const void* at, unsigned size)
{
    constexpr uintptr_t kPage = 4096;
    return (reinterpret_cast<uintptr_t>(at) & (kPage - 1)) <= kPage - size;
}

// The bytes to write in the ordinary way before `target` reaches an address
// aligned to `alignment` (a power of two).
inline size_t bytes_to_alignment(const void* target, size_t alignment)
{
    return (alignment - (reinterpret_cast<uintptr_t>(target) & (alignment - 1))) & (alignment - 1);
}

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
