// The lane masks of the AVX-512 loops: the first n lanes of a block, as an
// opmask built in the vector unit, so that the 32-bit build, which has no
// 64-bit general register, never builds a 64-bit mask in two halves.
#ifndef LANGFUNC_LANES_AVX512_H
#define LANGFUNC_LANES_AVX512_H

#include <immintrin.h>
#include <stdint.h>

#include "instruction_set.h"

namespace langfunc::avx512 {

struct LaneNumbers {
    alignas(64) uint8_t lanes[64];
};

constexpr LaneNumbers lane_numbers()
{
    LaneNumbers numbers{};
    for (int k = 0; k < 64; ++k) numbers.lanes[k] = static_cast<uint8_t>(k);
    return numbers;
}

inline constexpr LaneNumbers kLaneNumbers = lane_numbers();

// The first `n` (0 to 64) byte lanes.
LANGFUNC_AVX512_INLINE __mmask64 byte_lanes_below(unsigned n)
{
    const __m512i numbers = _mm512_load_si512(kLaneNumbers.lanes);
    return _mm512_cmplt_epu8_mask(numbers, _mm512_set1_epi8(static_cast<char>(n)));
}

// The first `n` (0 to 32) word lanes: the first 32 lane numbers, widened.
LANGFUNC_AVX512_INLINE __mmask32 word_lanes_below(unsigned n)
{
    const __m512i numbers = _mm512_cvtepu8_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(kLaneNumbers.lanes)));
    return _mm512_cmplt_epu16_mask(numbers, _mm512_set1_epi16(static_cast<short>(n)));
}

// The place of the first lane of a mask that is not empty.  The 32-bit
// build moves each half to a general register with KMOVD: GCC moves a
// 64-bit mask there through memory, and counts its zeros in a library call.
LANGFUNC_AVX512_INLINE unsigned first_lane(__mmask64 lanes)
{
#if defined(__x86_64__)
    return static_cast<unsigned>(__builtin_ctzll(_cvtmask64_u64(lanes)));
#else
    uint32_t half;
    __asm__("kmovd %1, %0"
            : "=r"(half)
            : "k"(lanes));
    if (half != 0) return static_cast<unsigned>(__builtin_ctz(half));
    __asm__("kmovd %1, %0"
            : "=r"(half)
            : "k"(_kshiftri_mask64(lanes, 32)));
    return 32 + static_cast<unsigned>(__builtin_ctz(half));
#endif
}

}  // namespace langfunc::avx512

#endif
