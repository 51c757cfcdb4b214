// The steps of CompareStringA that every path shares, and each path's
// kernels (see base/paths.h).  A comparison makes plain steps while the
// bytes have equal keys (a block at a time where the path's Steps have
// blocks), and the full steps of word sort and the length rule from where
// the plain steps stop.
#ifndef LANGFUNC_COMPARE_H
#define LANGFUNC_COMPARE_H

#include <stddef.h>
#include <stdint.h>

#include "../base/instruction_set.h"
#include "../base/vector.h"
#include "../include/types.h"
#include "skipped_signs.h"
#include "sort_weight_table.h"

namespace langfunc::collate {

using Byte = uint8_t;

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

inline size_t left_of(int count) { return count >= 0 ? static_cast<size_t>(count) : SIZE_MAX; }

// The comparison against 0x2D comes first because most text lies above it.
inline bool is_skipped(Byte c) { return c <= kHyphenMinus && (c == kApostrophe || c == kHyphenMinus); }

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
    return kFold ? FoldedSortWeightTable[c] : c;
}

template <bool kFold>
int weight_of_key(int k)
{
    return kFold ? k : SortWeightTable[static_cast<Byte>(k)];
}

template <bool kFold>
int weight(Byte c)
{
    return weight_of_key<kFold>(key<kFold>(c));
}

// CSTR_LESS_THAN and CSTR_GREATER_THAN lie either side of CSTR_EQUAL, so a
// result is CSTR_EQUAL plus the sign of a difference.
inline int sign(int difference) { return (difference > 0) - (difference < 0); }

// One plain step on the next byte of each string: kPassed when the two
// have equal keys and need no full step, kStopped when a full step is
// needed, otherwise the result that their different weights decide.  A
// passed step finds no difference and remembers none, so that after any run
// of them the two rests compare as the whole strings do: a caller may make
// these steps on bytes it makes one at a time (the UTF-8 comparison of the
// native library does) and hand the rests to the comparison where they stop.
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
            if (within_one_page(pa + i, Steps::kBlock) && within_one_page(pb + i, Steps::kBlock)) {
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

// The comparison in the kind the flags ask for, by `Kinds::compare`, one
// function for each kind.
template <class Kinds, bool kBounded>
inline int compare_by_flags(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)
{
    const bool fold = (flags & NORM_IGNORECASE) != 0;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    if (fold) {
        if (word_sort) return Kinds::template compare<true, true, kBounded>(string1, left1, string2, left2);
        return Kinds::template compare<true, false, kBounded>(string1, left1, string2, left2);
    }
    if (word_sort) return Kinds::template compare<false, true, kBounded>(string1, left1, string2, left2);
    return Kinds::template compare<false, false, kBounded>(string1, left1, string2, left2);
}

}  // namespace langfunc::collate

// A path's two kernels over its Steps, `TARGET` its target attribute (empty
// for the scalar path).  Each kind of comparison is a function of its own,
// flattened, so that the steps take the target of their caller; without an
// end position the counts go unused, and the compiler passes only the
// strings.  `finish` is a function of its own, so that the comparisons that
// the plain steps decide (most of them) keep no state for the rest.
#define LANGFUNC_COMPARE_KERNELS(TARGET, STEPS)                                                                    \
    namespace {                                                                                                    \
    struct Kinds {                                                                                                 \
        template <bool kFold, bool kWordSort, bool kBounded>                                                       \
        TARGET __attribute__((noinline, flatten)) static int finish(collate::Cursor<kBounded> a,                   \
                                                                    collate::Cursor<kBounded> b)                   \
        {                                                                                                          \
            return collate::finish<STEPS, kFold, kWordSort, kBounded>(a, b);                                       \
        }                                                                                                          \
        template <bool kFold, bool kWordSort, bool kBounded>                                                       \
        TARGET __attribute__((noinline, flatten)) static int compare(LPCSTR string1, size_t left1, LPCSTR string2, \
                                                                     size_t left2)                                 \
        {                                                                                                          \
            return collate::compare_with<STEPS, kFold, kWordSort, kBounded>(string1, left1, string2, left2,        \
                                                                            finish<kFold, kWordSort, kBounded>);   \
        }                                                                                                          \
    };                                                                                                             \
    }                                                                                                              \
    int compare_bounded(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)                   \
    {                                                                                                              \
        return collate::compare_by_flags<Kinds, true>(flags, string1, left1, string2, left2);                      \
    }                                                                                                              \
    int compare_terminated(DWORD flags, const uint8_t* a, const uint8_t* b)                                        \
    {                                                                                                              \
        return collate::compare_by_flags<Kinds, false>(flags, reinterpret_cast<LPCSTR>(a), SIZE_MAX,               \
                                                       reinterpret_cast<LPCSTR>(b), SIZE_MAX);                     \
    }

namespace langfunc {

namespace scalar {
int compare_bounded(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2);
int compare_terminated(DWORD flags, const uint8_t* a, const uint8_t* b);
}  // namespace scalar

namespace sse2 {
int compare_bounded(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2);
int compare_terminated(DWORD flags, const uint8_t* a, const uint8_t* b);
}  // namespace sse2

namespace neon {
int compare_bounded(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2);
int compare_terminated(DWORD flags, const uint8_t* a, const uint8_t* b);
}  // namespace neon

}  // namespace langfunc

#endif
