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

#if !defined(__x86_64__)
// The two halves of a mask in general registers, for the 32-bit build,
// which has none of 64 bits: KMOVD each (GCC moves a 64-bit mask there
// through memory).
struct MaskHalves {
    uint32_t low, high;
};

LANGFUNC_AVX512_INLINE MaskHalves halves_of(__mmask64 lanes)
{
    MaskHalves halves;
    __asm__("kmovd %1, %0"
            : "=r"(halves.low)
            : "k"(lanes));
    __asm__("kmovd %1, %0"
            : "=r"(halves.high)
            : "k"(_kshiftri_mask64(lanes, 32)));
    return halves;
}
#endif

// The place of the first lane of a mask that is not empty.  The 32-bit
// build counts in the half that holds it (GCC would count a 64-bit mask's
// zeros in a library call), picked by a mask, not by a branch: whether a
// short string ends in the first 32 lanes or the last is as likely either
// way, and a branch on it is mispredicted on every other call.
LANGFUNC_AVX512_INLINE unsigned first_lane(__mmask64 lanes)
{
#if defined(__x86_64__)
    return static_cast<unsigned>(__builtin_ctzll(_cvtmask64_u64(lanes)));
#else
    const MaskHalves halves = halves_of(lanes);
    const uint32_t in_high = 0u - static_cast<uint32_t>(halves.low == 0);  // all ones when the lane is in the high half
    return (in_high & 32u) + static_cast<unsigned>(__builtin_ctz(halves.low | (halves.high & in_high)));
#endif
}

// The lanes of `valid` (the first lanes of a step, at least one) up to and
// including the first of `stops`, or all of them when none of `stops` lies
// among them: the last lane of `valid` is one more stop, and x ^ (x - 1)
// keeps the lanes up to the first of x.  Made in the mask registers, so that
// the stores of a step wait for no count in a general register.
LANGFUNC_AVX512_INLINE __mmask64 lanes_through_first(__mmask64 stops, __mmask64 valid)
{
    const __mmask64 last = _kxor_mask64(valid, _kshiftri_mask64(valid, 1));
    const __mmask64 ends = _kor_mask64(stops, last);
    return _kxor_mask64(ends, _kadd_mask64(ends, _kxnor_mask64(ends, ends)));
}

// The lanes of a mask of 64 counted.
LANGFUNC_AVX512_INLINE unsigned lane_count(__mmask64 lanes)
{
#if defined(__x86_64__)
    return static_cast<unsigned>(__builtin_popcountll(_cvtmask64_u64(lanes)));
#else
    const MaskHalves halves = halves_of(lanes);
    return static_cast<unsigned>(__builtin_popcount(halves.low) + __builtin_popcount(halves.high));
#endif
}

// The first and the last 32 lanes of a mask of 64, as masks of 32 word
// lanes: KMOVD from one mask register to another, where GCC would take the
// mask through memory.
LANGFUNC_AVX512_INLINE __mmask32 low_word_lanes(__mmask64 lanes)
{
    __mmask32 low;
    __asm__("kmovd %1, %0"
            : "=k"(low)
            : "k"(lanes));
    return low;
}

LANGFUNC_AVX512_INLINE __mmask32 high_word_lanes(__mmask64 lanes)
{
    return low_word_lanes(_kshiftri_mask64(lanes, 32));
}

}  // namespace langfunc::avx512

#endif
