// CompareStringA with SSE2: the plain steps 16 bytes at a time.
#include <emmintrin.h>

#include "../charset/case_rules.h"
#include "../base/vector_sse2.h"
#include "compare.h"

namespace langfunc::sse2 {
namespace {

using collate::Byte;
using collate::kApostrophe;
using collate::kHyphenMinus;

// All-ones in the lanes where the two blocks have equal keys: equal bytes,
// or under case folding the small and the capital form of a letter of the
// two alphabets, which differ in bit 0x20 alone.  The single pairs
// (0x80..0xBF) lie at other distances and are left to the plain steps.
template <bool kFold>
LANGFUNC_SSE2 inline __m128i equal_keys(__m128i a, __m128i b)
{
    const __m128i same = _mm_cmpeq_epi8(a, b);
    if constexpr (!kFold) {
        return same;
    } else {
        using Rule = ToUpperRule;
        static_assert(Rule::kRuns[0].offset == -0x20 && Rule::kRuns[1].offset == -0x20);
        const __m128i case_bit = _mm_set1_epi8(0x20);
        const __m128i small_a = _mm_or_si128(a, case_bit);
        const __m128i letter = _mm_or_si128(in_range<Rule::kRuns[0].first, Rule::kRuns[0].last>(small_a),
                                            in_range<Rule::kRuns[1].first, Rule::kRuns[1].last>(small_a));
        const __m128i partners = _mm_and_si128(letter, _mm_cmpeq_epi8(small_a, _mm_or_si128(b, case_bit)));
        return _mm_or_si128(same, partners);
    }
}

// The lanes that need a full step (needs_full_step).
template <bool kWordSort>
LANGFUNC_SSE2 inline __m128i full_steps(__m128i a)
{
    const __m128i zero = _mm_cmpeq_epi8(a, _mm_setzero_si128());
    if constexpr (!kWordSort) return zero;
    const __m128i apostrophe = _mm_cmpeq_epi8(a, _mm_set1_epi8(static_cast<char>(kApostrophe)));
    const __m128i hyphen = _mm_cmpeq_epi8(a, _mm_set1_epi8(static_cast<char>(kHyphenMinus)));
    return _mm_or_si128(zero, _mm_or_si128(apostrophe, hyphen));
}

// The plain steps 16 bytes at a time, from the first byte on.
struct BlockSteps {
    static constexpr unsigned kBlock = 16;

    // One bit for each of the 16 lanes where a plain step would do more than
    // pass two bytes of equal key; the caller has made sure both blocks lie
    // in their pages.
    template <bool kFold, bool kWordSort>
    LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS static unsigned stops(const Byte* a, const Byte* b)
    {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i passed = _mm_andnot_si128(full_steps<kWordSort>(va), equal_keys<kFold>(va, vb));
        return ~static_cast<unsigned>(_mm_movemask_epi8(passed)) & 0xFFFF;
    }
};

}  // namespace

LANGFUNC_COMPARE_KERNELS(LANGFUNC_SSE2, BlockSteps)

}  // namespace langfunc::sse2
