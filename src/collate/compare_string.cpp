// CompareStringA: one forward pass over both strings, weighing bytes by
// SortWeightTable, or by FoldedSortWeightTable under case folding.  The
// locale is not read; of the flags only the case fold and the choice between
// string sort and word sort count.
#include <stddef.h>
#include <stdint.h>

#include <emmintrin.h>

#include "../charset/case_rules.h"
#include "../module/instruction_set.h"
#include "../module/langfunc.h"
#include "compare_bounded.h"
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

// `left` is the count, or SIZE_MAX for a string without an end position.
template <bool kBounded>
Cursor<kBounded> make_cursor(LPCSTR string, size_t left)
{
    return {reinterpret_cast<const Byte*>(string), kBounded ? left : SIZE_MAX};
}

size_t left_of(int count) { return count >= 0 ? static_cast<size_t>(count) : SIZE_MAX; }

// The comparison against 0x2D comes first because most text lies above it.
bool is_skipped(Byte c) { return c <= kHyphenMinus && (c == kApostrophe || c == kHyphenMinus); }

// True for the bytes that need more than a plain step when both strings have
// them in the same place: the zero byte, and in word sort the skipped bytes.
// Folding case leaves these bytes alone and maps no other byte onto them, so
// when two bytes have equal keys the test may be made on either.
template <bool kWordSort>
bool needs_full_step(Byte c)
{
    if constexpr (kWordSort) return c <= kHyphenMinus && (c == 0 || c == kApostrophe || c == kHyphenMinus);
    return c == 0;
}

// What the plain steps compare: the byte itself, or under case folding its
// folded weight.  Two bytes weigh the same exactly when their keys are equal
// (the weights are a permutation), so without case folding no table is read
// until the bytes differ.
template <bool kFold>
int key(Byte c)
{
    return kFold ? langfunc::FoldedSortWeightTable[c] : c;
}

template <bool kFold>
int weight_of_key(int k)
{
    return kFold ? k : langfunc::SortWeightTable[static_cast<Byte>(k)];
}

template <bool kFold>
int weight(Byte c)
{
    return weight_of_key<kFold>(key<kFold>(c));
}

// CSTR_LESS_THAN and CSTR_GREATER_THAN lie either side of CSTR_EQUAL, so a
// result is CSTR_EQUAL plus the sign of a difference.
int sign(int difference) { return (difference > 0) - (difference < 0); }

// The plain steps one byte at a time, on every CPU.
struct ByteSteps {
    static constexpr unsigned kBlock = 0;
};

namespace sse2 {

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
        using Rule = langfunc::ToUpperRule;
        static_assert(Rule::kRuns[0].offset == -0x20 && Rule::kRuns[1].offset == -0x20);
        const __m128i case_bit = _mm_set1_epi8(0x20);
        const __m128i small_a = _mm_or_si128(a, case_bit);
        const __m128i letter = _mm_or_si128(langfunc::sse2::in_range<Rule::kRuns[0].first, Rule::kRuns[0].last>(small_a),
                                            langfunc::sse2::in_range<Rule::kRuns[1].first, Rule::kRuns[1].last>(small_a));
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

}  // namespace sse2

// One plain step on the next byte of each string: kPassed when the two
// have equal keys and need no full step, kStopped when a full step is
// needed, otherwise the result that their different weights decide.
constexpr int kPassed = 0;
constexpr int kStopped = -1;

template <bool kFold, bool kWordSort>
int plain_step(Byte ca, Byte cb)
{
    const int ka = key<kFold>(ca), kb = key<kFold>(cb);
    if (ka != kb) {
        if (kWordSort && (is_skipped(ca) || is_skipped(cb))) return kStopped;
        // Different keys have different weights.
        return weight_of_key<kFold>(ka) < weight_of_key<kFold>(kb) ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    return needs_full_step<kWordSort>(ca) ? kStopped : kPassed;
}

// Makes the plain steps, which is all that most comparisons need: bytes of
// equal key are passed (a block at a time where Steps has blocks and both
// lie in their pages), and two bytes of different key, neither of them
// skipped, decide at once.  Returns that result, or 0 with both cursors
// moved to where a full step is needed or an end position is reached.
template <class Steps, bool kFold, bool kWordSort, bool kBounded>
int run_plain_steps(Cursor<kBounded>& a, Cursor<kBounded>& b)
{
    const Byte* pa = a.at;
    const Byte* pb = b.at;
    const size_t n = a.left < b.left ? a.left : b.left;
    size_t i = 0;
    for (;;) {
        if (kBounded && i == n) break;
        if constexpr (Steps::kBlock != 0) {
            if (langfunc::within_one_page(pa + i, Steps::kBlock) && langfunc::within_one_page(pb + i, Steps::kBlock)) {
                unsigned stops = Steps::template stops<kFold, kWordSort>(pa + i, pb + i);
                if (kBounded && n - i < Steps::kBlock) stops |= ~0u << (n - i);  // the end position stops them too
                if (stops == 0) {
                    i += Steps::kBlock;
                    continue;
                }
                i += static_cast<unsigned>(__builtin_ctz(stops));
                if (kBounded && i == n) break;
            }
        }
        const int outcome = plain_step<kFold, kWordSort>(pa[i], pb[i]);
        if (outcome == kStopped) break;
        if (outcome != kPassed) return outcome;
        ++i;
    }
    a.advance(i);
    b.advance(i);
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

// From where a full step is needed or an end position is reached, to the
// result.  The first difference of weight decides; in word sort the
// remembered difference comes next, the length rule last.  Only a step with
// an apostrophe or a hyphen-minus under a cursor can leave a remembered
// difference: in any other step a difference decides at once.
template <class Steps, bool kFold, bool kWordSort, bool kBounded>
int finish(Cursor<kBounded> a, Cursor<kBounded> b)
{
    int remembered = 0;
    for (;;) {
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
        if (const int decided = run_plain_steps<Steps, kFold, kWordSort, kBounded>(a, b)) return decided;
    }
    if (remembered != 0) return CSTR_EQUAL + sign(remembered);
    return CSTR_EQUAL + int(!a.used_up()) - int(!b.used_up());
}

// The plain steps, and where they stop, `finish_from`: a function of its
// own, so that the comparisons that the plain steps decide (most of them)
// keep no state for the rest.
template <class Steps, bool kFold, bool kWordSort, bool kBounded, class Finish>
inline int compare_with(LPCSTR string1, size_t left1, LPCSTR string2, size_t left2, Finish finish_from)
{
    auto a = make_cursor<kBounded>(string1, left1);
    auto b = make_cursor<kBounded>(string2, left2);
    if (const int decided = run_plain_steps<Steps, kFold, kWordSort, kBounded>(a, b)) return decided;
    return finish_from(a, b);
}

// Each kind of comparison is a function of its own for each instruction
// set, flattened, so that the block steps take the SSE2 target of their
// caller.  Without an end position the counts go unused, and the compiler
// passes only the strings.
namespace scalar {

template <bool kFold, bool kWordSort, bool kBounded>
__attribute__((noinline, flatten)) int finish(Cursor<kBounded> a, Cursor<kBounded> b)
{
    return ::finish<ByteSteps, kFold, kWordSort, kBounded>(a, b);
}

template <bool kFold, bool kWordSort, bool kBounded>
__attribute__((noinline, flatten)) int compare(LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)
{
    return compare_with<ByteSteps, kFold, kWordSort, kBounded>(string1, left1, string2, left2,
                                                               finish<kFold, kWordSort, kBounded>);
}

}  // namespace scalar

namespace sse2 {

template <bool kFold, bool kWordSort, bool kBounded>
LANGFUNC_SSE2 __attribute__((noinline, flatten)) int finish(Cursor<kBounded> a, Cursor<kBounded> b)
{
    return ::finish<BlockSteps, kFold, kWordSort, kBounded>(a, b);
}

template <bool kFold, bool kWordSort, bool kBounded>
LANGFUNC_SSE2 __attribute__((noinline, flatten)) int compare(LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)
{
    return compare_with<BlockSteps, kFold, kWordSort, kBounded>(string1, left1, string2, left2,
                                                                finish<kFold, kWordSort, kBounded>);
}

}  // namespace sse2

template <bool kFold, bool kWordSort, bool kBounded>
int compare_on(bool blocks, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)
{
    if (blocks) return sse2::compare<kFold, kWordSort, kBounded>(string1, left1, string2, left2);
    return scalar::compare<kFold, kWordSort, kBounded>(string1, left1, string2, left2);
}

template <bool kBounded>
int compare_as(DWORD flags, bool blocks, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)
{
    const bool fold = (flags & NORM_IGNORECASE) != 0;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    if (fold) {
        if (word_sort) return compare_on<true, true, kBounded>(blocks, string1, left1, string2, left2);
        return compare_on<true, false, kBounded>(blocks, string1, left1, string2, left2);
    }
    if (word_sort) return compare_on<false, true, kBounded>(blocks, string1, left1, string2, left2);
    return compare_on<false, false, kBounded>(blocks, string1, left1, string2, left2);
}

// The comparison of two zero-terminated strings from where the first steps
// left them, and of strings with a count, in the kind the flags ask for and
// on the chosen instruction set.  Functions of their own, so that the
// comparisons decided in the first steps set up nothing for them.
__attribute__((noinline)) int compare_terminated(DWORD flags, const Byte* a, const Byte* b)
{
    const bool blocks = langfunc::ActiveInstructionSet() >= langfunc::InstructionSet::Sse2;
    return compare_as<false>(flags, blocks, reinterpret_cast<LPCSTR>(a), SIZE_MAX, reinterpret_cast<LPCSTR>(b),
                             SIZE_MAX);
}

__attribute__((noinline)) int compare_bounded(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)
{
    const bool blocks = langfunc::ActiveInstructionSet() >= langfunc::InstructionSet::Sse2;
    return compare_as<true>(flags, blocks, string1, left1, string2, left2);
}

int compare_counted(DWORD flags, LPCSTR string1, int count1, LPCSTR string2, int count2)
{
    return compare_bounded(flags, string1, left_of(count1), string2, left_of(count2));
}

// The first plain steps of two zero-terminated strings, made at the entry
// byte by byte on every CPU, with the word sort flag read as it comes: most
// comparisons in a sort are decided within them, and a block would read
// bytes (and cache lines) that they never need and give its answer later.
// Returns the result, or 0 with both cursors moved to where the comparison
// goes on.
constexpr int kFirstSteps = 4;

template <bool kFold>
int first_steps(bool word_sort, const Byte*& a, const Byte*& b)
{
    int step = 0;
#pragma GCC unroll kFirstSteps
    for (; step != kFirstSteps; ++step) {
        const Byte ca = a[step], cb = b[step];
        const int ka = key<kFold>(ca), kb = key<kFold>(cb);
        if (ka != kb) {
            if (word_sort && (is_skipped(ca) || is_skipped(cb))) break;
            return weight_of_key<kFold>(ka) < weight_of_key<kFold>(kb) ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
        }
        if (ca <= kHyphenMinus && (ca == 0 || (word_sort && is_skipped(ca)))) break;
    }
    a += step;
    b += step;
    return 0;
}

}  // namespace

#ifdef LANGFUNC_COMPARE_ENTRY_IN_ASSEMBLY
// In tervik.dll the entry is compare_string_entry.S: it makes the first steps
// of two zero-terminated strings itself and leaves the rest to these two: the
// comparison with an end position, which it jumps to with its own arguments,
// and that of two zero-terminated strings from where its steps stopped, which
// on 32-bit x86 takes its three arguments in eax, edx and ecx.
#ifdef __i386__
#define LANGFUNC_ENTRY_CALL __attribute__((regparm(3)))
#else
#define LANGFUNC_ENTRY_CALL
#endif

extern "C" {
int LANGFUNC_STDCALL langfunc_compare_string_counted(LCID, DWORD, LPCSTR, int, LPCSTR, int);
LANGFUNC_ENTRY_CALL int langfunc_compare_string_from(DWORD flags, const Byte* a, const Byte* b);
}

int LANGFUNC_STDCALL langfunc_compare_string_counted(LCID /*Locale*/, DWORD dwCmpFlags, LPCSTR lpString1,
                                                     int cchCount1, LPCSTR lpString2, int cchCount2)
{
    return compare_counted(dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2);
}

LANGFUNC_ENTRY_CALL int langfunc_compare_string_from(DWORD flags, const Byte* a, const Byte* b)
{
    return compare_terminated(flags, a, b);
}
#else
int LANGFUNC_API CompareStringA(LCID /*Locale*/, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1,
                                LPCSTR lpString2, int cchCount2)
{
    if ((cchCount1 & cchCount2) >= 0)  // not both negative: an end position
        return compare_counted(dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2);
    const Byte* a = reinterpret_cast<const Byte*>(lpString1);
    const Byte* b = reinterpret_cast<const Byte*>(lpString2);
    const bool word_sort = (dwCmpFlags & SORT_STRINGSORT) == 0;
    const int decided = (dwCmpFlags & NORM_IGNORECASE) != 0 ? first_steps<true>(word_sort, a, b)
                                                            : first_steps<false>(word_sort, a, b);
    if (decided != 0) return decided;
    return compare_terminated(dwCmpFlags, a, b);
}

// The native library's comparison of strings longer than a count can say.
int langfunc::CompareBoundedStrings(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)
{
    return compare_bounded(flags, string1, left1, string2, left2);
}
#endif
