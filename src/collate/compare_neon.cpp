// CompareStringA with NEON: the plain steps 16 bytes at a time, as SSE2
// makes them (compare_sse2.cpp).
#include <arm_neon.h>

#include "../base/instruction_set.h"
#include "../charset/case_rules.h"
#include "compare.h"

namespace langfunc::neon {
namespace {

using collate::Byte;
using collate::kApostrophe;
using collate::kHyphenMinus;

// All-ones in the lanes whose byte lies in First..Last.
template <int First, int Last>
inline uint8x16_t in_range(uint8x16_t v)
{
    static_assert(0 <= First && First <= Last && Last <= 0xFF);
    return vcleq_u8(vsubq_u8(v, vdupq_n_u8(First)), vdupq_n_u8(Last - First));
}

// All-ones in the lanes where the two blocks have equal keys: equal bytes,
// or under case folding the small and the capital form of a letter of the
// two alphabets, which differ in bit 0x20 alone.  The single pairs
// (0x80..0xBF) lie at other distances and are left to the plain steps.
template <bool kFold>
inline uint8x16_t equal_keys(uint8x16_t a, uint8x16_t b)
{
    const uint8x16_t same = vceqq_u8(a, b);
    if constexpr (!kFold) {
        return same;
    } else {
        using Rule = ToUpperRule;
        static_assert(Rule::kRuns[0].offset == -0x20 && Rule::kRuns[1].offset == -0x20);
        const uint8x16_t case_bit = vdupq_n_u8(0x20);
        const uint8x16_t small_a = vorrq_u8(a, case_bit);
        const uint8x16_t letter = vorrq_u8(in_range<Rule::kRuns[0].first, Rule::kRuns[0].last>(small_a),
                                           in_range<Rule::kRuns[1].first, Rule::kRuns[1].last>(small_a));
        const uint8x16_t partners = vandq_u8(letter, vceqq_u8(small_a, vorrq_u8(b, case_bit)));
        return vorrq_u8(same, partners);
    }
}

// The lanes that need a full step (needs_full_step).
template <bool kWordSort>
inline uint8x16_t full_steps(uint8x16_t a)
{
    const uint8x16_t zero = vceqzq_u8(a);
    if constexpr (!kWordSort) return zero;
    const uint8x16_t apostrophe = vceqq_u8(a, vdupq_n_u8(kApostrophe));
    const uint8x16_t hyphen = vceqq_u8(a, vdupq_n_u8(kHyphenMinus));
    return vorrq_u8(zero, vorrq_u8(apostrophe, hyphen));
}

// One bit for each lane that is all-ones, lane 0 the lowest: each half's
// lanes keep a bit of their own and add up to a byte.
inline unsigned lane_bits(uint8x16_t lanes)
{
    static const uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t bits = vandq_u8(lanes, vld1q_u8(kBits));
    return vaddv_u8(vget_low_u8(bits)) | static_cast<unsigned>(vaddv_u8(vget_high_u8(bits))) << 8;
}

// The plain steps 16 bytes at a time, from the first byte on.
struct BlockSteps {
    static constexpr unsigned kBlock = 16;

    // One bit for each of the 16 lanes where a plain step would do more than
    // pass two bytes of equal key; the caller has made sure both blocks lie
    // in their pages.
    template <bool kFold, bool kWordSort>
    LANGFUNC_READS_WHOLE_BLOCKS static unsigned stops(const Byte* a, const Byte* b)
    {
        const uint8x16_t va = vld1q_u8(a);
        const uint8x16_t vb = vld1q_u8(b);
        const uint8x16_t passed = vbicq_u8(equal_keys<kFold>(va, vb), full_steps<kWordSort>(va));
        return lane_bits(vmvnq_u8(passed));
    }
};

}  // namespace

LANGFUNC_COMPARE_KERNELS(, BlockSteps)

}  // namespace langfunc::neon
