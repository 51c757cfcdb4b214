// The reverse index's entries of many code units at once, in the vector
// registers, for the SSE2 and AVX2 loops of WideCharToMultiByte.
#ifndef LANGFUNC_UNIT_ENTRIES_H
#define LANGFUNC_UNIT_ENTRIES_H

#include <emmintrin.h>
#include <stdint.h>

#include "../base/instruction_set.h"
#include "reverse_code_page_table.h"

namespace langfunc::sse2 {

// Two index entries side by side in the low half of a 32-bit word: the
// second is loaded straight into the byte above the first, which costs no
// shift.
union Entries {
    uint32_t whole;
    uint8_t bytes[4];
};

// The entries of four units as one 32-bit word, the first unit's lowest; the
// units are read two to a 32-bit load, the first in its low half.  In this
// order few values are live while the entries are looked up, so that the
// eight 32-bit registers hold them all.
LANGFUNC_SSE2 inline __attribute__((always_inline)) uint32_t entries_of_4(const uint8_t* byte_index, const WCHAR* src)
{
    uint32_t first, second;
    __builtin_memcpy(&first, src, sizeof first);
    __builtin_memcpy(&second, src + 2, sizeof second);
    Entries low, high;
    low.whole = byte_index[first & 0xFFFF];
    low.bytes[1] = byte_index[first >> 16];
    high.whole = byte_index[second & 0xFFFF];
    high.bytes[1] = byte_index[second >> 16];
    return low.whole | high.whole << 16;
}

// The entries of 16 units in one vector, in the order of the units.
LANGFUNC_SSE2 inline __attribute__((always_inline)) __m128i entries_of_16(const uint8_t* byte_index, const WCHAR* src)
{
    const __m128i first = _mm_cvtsi32_si128(static_cast<int>(entries_of_4(byte_index, src)));
    const __m128i second = _mm_cvtsi32_si128(static_cast<int>(entries_of_4(byte_index, src + 4)));
    const __m128i third = _mm_cvtsi32_si128(static_cast<int>(entries_of_4(byte_index, src + 8)));
    const __m128i fourth = _mm_cvtsi32_si128(static_cast<int>(entries_of_4(byte_index, src + 12)));
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(first, second), _mm_unpacklo_epi32(third, fourth));
}

// An entry 0 is U+0000's byte or a unit without one; the unit tells which.
// `zeros` has bit j set for each entry 0 of `bytes`, at least one.
LANGFUNC_SSE2 inline __attribute__((noinline)) __m128i settle_zeros(const ReverseLookup& lookup, const WCHAR* src, __m128i bytes,
                                                                    unsigned zeros, uint8_t default_byte, bool& used_default)
{
    alignas(16) uint8_t settled[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(settled), bytes);
    for (; zeros != 0; zeros &= zeros - 1) {
        const int at = __builtin_ctz(zeros);
        if (src[at] == lookup.table[0]) continue;
        settled[at] = default_byte;
        used_default = true;
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(settled));
}

}  // namespace langfunc::sse2

#endif
