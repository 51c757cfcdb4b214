// CompareStringA: one forward pass over both strings, weighing bytes by
// SortWeightTable.  The locale is not read; of the flags only the case fold
// and the choice between string sort and word sort count.
#include <stddef.h>
#include <stdint.h>

#include <emmintrin.h>

#include "../charset/case_rules.h"
#include "../charset/case_tables.h"
#include "../module/instruction_set.h"
#include "../module/langfunc.h"
#include "sort_weight_table.h"

namespace {

using Byte = uint8_t;

constexpr Byte kApostrophe = 0x27;
constexpr Byte kHyphenMinus = 0x2D;

// One string under comparison: the cursor and the bytes left before its end
// position.  A negative count gives no end position; the string then ends only
// at its zero byte, which comes long before `left` could run out.  When both
// counts are negative (zero-terminated strings, the common call) the
// comparison is made with kBounded false and keeps no count at all.
template <bool kBounded>
struct Cursor {
    const Byte* at;
    size_t left;

    bool at_end() const { return kBounded && left == 0; }
    bool used_up() const { return at_end() || *at == 0; }
    void advance(size_t n = 1)
    {
        at += n;
        if (kBounded) left -= n;
    }
};

template <bool kBounded>
Cursor<kBounded> make_cursor(LPCSTR string, int count)
{
    return {reinterpret_cast<const Byte*>(string), count < 0 ? SIZE_MAX : static_cast<size_t>(count)};
}

// The comparison against 0x2D comes first because most text lies above it.
bool is_skipped(Byte c) { return c <= kHyphenMinus && (c == kApostrophe || c == kHyphenMinus); }

// True for the bytes that need more than a plain step when both strings have
// them in the same place: the zero byte, and in word sort the skipped bytes.
// Folding case leaves these bytes alone and maps no other byte onto them, so
// the test may be made on a key.
template <bool kWordSort>
bool needs_full_step(Byte c)
{
    if constexpr (kWordSort) return c <= kHyphenMinus && (c == 0 || c == kApostrophe || c == kHyphenMinus);
    return c == 0;
}

// The byte that decides the weight: two bytes weigh the same exactly when
// their keys are equal, since the weights are a permutation.
template <bool kFold>
Byte key(Byte c)
{
    return kFold ? langfunc::UpperCaseTable[c] : c;
}

template <bool kFold>
int weight(Byte c)
{
    return langfunc::SortWeightTable[key<kFold>(c)];
}

// CSTR_LESS_THAN and CSTR_GREATER_THAN lie either side of CSTR_EQUAL, so a
// result is CSTR_EQUAL plus the sign of a difference.
int sign(int difference) { return (difference > 0) - (difference < 0); }

namespace sse2 {

// All-ones in the lanes where the two blocks have equal keys: equal bytes,
// or under case folding bytes that fold to the same capital by arithmetic.
// The single pairs (0x80..0xBF) fold through the table only, so a lane
// holding one of them and a different byte is left to the plain steps.
template <bool kFold>
LANGFUNC_SSE2 inline __m128i equal_keys(__m128i a, __m128i b)
{
    const __m128i same = _mm_cmpeq_epi8(a, b);
    if constexpr (!kFold) {
        return same;
    } else {
        using Rule = langfunc::ToUpperRule::Sse2;
        const __m128i tabled = _mm_or_si128(Rule::needs_table(a), Rule::needs_table(b));
        return _mm_or_si128(same, _mm_andnot_si128(tabled, _mm_cmpeq_epi8(Rule::shift(a), Rule::shift(b))));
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

// How many leading bytes of both, at most `limit`, the plain steps would
// pass: 16 at a time while both blocks lie in their pages, have equal keys
// in every lane and no byte that needs a full step; then up to the first
// lane that stops it, where the plain steps go on.
template <bool kFold, bool kWordSort>
LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS size_t equal_run(const Byte* a, const Byte* b, size_t limit)
{
    size_t n = 0;
    while (limit - n >= 16 && langfunc::within_one_page(a + n, 16) && langfunc::within_one_page(b + n, 16)) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n));
        const __m128i passed = _mm_andnot_si128(full_steps<kWordSort>(va), equal_keys<kFold>(va, vb));
        const unsigned stopped = ~static_cast<unsigned>(_mm_movemask_epi8(passed)) & 0xFFFF;
        if (stopped != 0) return n + static_cast<size_t>(__builtin_ctz(stopped));
        n += 16;
    }
    return n;
}

}  // namespace sse2

// Most comparisons in a sort are decided within a few bytes; only strings
// that are still equal after that many plain steps try the runs.
constexpr int kStepsBeforeRuns = 8;

template <bool kFold, bool kWordSort>
size_t equal_run(const Byte* a, const Byte* b, size_t limit)
{
    if (langfunc::ActiveInstructionSet() >= langfunc::InstructionSet::Sse2)
        return sse2::equal_run<kFold, kWordSort>(a, b, limit);
    return 0;
}

// Makes the plain steps, which is all that most comparisons need: bytes of
// equal weight are passed (after the first few, runs of them 16 at a time
// where the CPU can), and two bytes of different weight, neither of them
// skipped, decide at once.  Returns that result, or 0 with both cursors
// moved to where a full step is needed or an end position is reached.
// Keys are compared, not weights: without case folding no table is read
// until the bytes differ.  With it both keys are looked up even for equal
// bytes, which costs less than a branch that mixed case makes unpredictable.
template <bool kFold, bool kWordSort, bool kBounded>
int run_plain_steps(Cursor<kBounded>& a, Cursor<kBounded>& b)
{
    const Byte* pa = a.at;
    const Byte* pb = b.at;
    size_t n = a.left < b.left ? a.left : b.left;
    for (int steps = 0; !kBounded || n != 0; --n, ++pa, ++pb) {
        if (++steps == kStepsBeforeRuns) {
            const size_t run = equal_run<kFold, kWordSort>(pa, pb, n);
            pa += run;
            pb += run;
            n -= run;
            if (kBounded && n == 0) break;
        }
        const Byte ka = key<kFold>(*pa), kb = key<kFold>(*pb);
        if (ka == kb) {
            if (needs_full_step<kWordSort>(ka)) break;
            continue;
        }
        if (kWordSort && (is_skipped(ka) || is_skipped(kb))) break;
        return CSTR_EQUAL + sign(langfunc::SortWeightTable[ka] - langfunc::SortWeightTable[kb]);
    }
    const size_t passed = static_cast<size_t>(pa - a.at);
    a.advance(passed);
    b.advance(passed);
    return 0;
}

// Moves past apostrophes and hyphen-minus signs; true when that reaches the
// end position, which stops the comparison.
template <bool kBounded>
bool skip_ignored(Cursor<kBounded>& c)
{
    while (is_skipped(*c.at)) {
        c.advance();
        if (c.at_end()) return true;
    }
    return false;
}

// The first difference of weight decides; in word sort the remembered
// difference comes next, the length rule last.  Only a step with an
// apostrophe or a hyphen-minus under a cursor can leave a remembered
// difference: in any other step a difference decides at once.
template <bool kFold, bool kWordSort, bool kBounded>
int compare(Cursor<kBounded> a, Cursor<kBounded> b)
{
    int remembered = 0;
    for (;;) {
        if (const int decided = run_plain_steps<kFold, kWordSort, kBounded>(a, b)) return decided;
        if (a.at_end() || b.at_end()) break;
        int difference = weight<kFold>(*a.at) - weight<kFold>(*b.at);
        if constexpr (kWordSort) {
            if (is_skipped(*a.at) || is_skipped(*b.at)) {
                if (remembered == 0) remembered = difference;
                const bool first_stopped = skip_ignored(a);
                const bool second_stopped = skip_ignored(b);
                if (first_stopped || second_stopped) break;
                difference = weight<kFold>(*a.at) - weight<kFold>(*b.at);
            }
        }
        if (difference != 0) return CSTR_EQUAL + sign(difference);
        // Equal weights mean the same byte or case partners: if one is zero, both are.
        if (*a.at == 0) break;
        a.advance();
        b.advance();
    }
    if (remembered != 0) return CSTR_EQUAL + sign(remembered);
    return CSTR_EQUAL + int(!a.used_up()) - int(!b.used_up());
}

template <bool kBounded>
int compare(DWORD flags, LPCSTR string1, int count1, LPCSTR string2, int count2)
{
    const auto a = make_cursor<kBounded>(string1, count1);
    const auto b = make_cursor<kBounded>(string2, count2);
    const bool fold = (flags & NORM_IGNORECASE) != 0;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    if (fold) return word_sort ? compare<true, true>(a, b) : compare<true, false>(a, b);
    return word_sort ? compare<false, true>(a, b) : compare<false, false>(a, b);
}

}  // namespace

int LANGFUNC_API CompareStringA(LCID /*Locale*/, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1,
                                LPCSTR lpString2, int cchCount2)
{
    if (cchCount1 < 0 && cchCount2 < 0) return compare<false>(dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2);
    return compare<true>(dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2);
}
