// CompareStringA: one forward pass over both strings, weighing bytes by
// SortWeightTable.  The locale is not read; of the flags only the case fold
// and the choice between string sort and word sort count.
#include <stddef.h>
#include <stdint.h>

#include "../charset/case_tables.h"
#include "../module/langfunc.h"
#include "sort_weight_table.h"

namespace {

using Byte = uint8_t;

constexpr DWORD kIgnoreCase = 0x00000001;  // NORM_IGNORECASE
constexpr DWORD kStringSort = 0x00001000;  // SORT_STRINGSORT
constexpr int kEqual = 2;                  // CSTR_EQUAL; 1 and 3 lie either side

constexpr Byte kApostrophe = 0x27;
constexpr Byte kHyphenMinus = 0x2D;

// One string under comparison: the cursor and the bytes left before its end
// position.  A negative count gives no end position; the string then ends only
// at its zero byte, which comes long before `left` could run out.
struct Cursor {
    const Byte* at;
    size_t left;

    bool at_end() const { return left == 0; }
    bool used_up() const { return left == 0 || *at == 0; }
    void advance(size_t n = 1) { at += n; left -= n; }
};

Cursor make_cursor(LPCSTR string, int count)
{
    return {reinterpret_cast<const Byte*>(string), count < 0 ? SIZE_MAX : static_cast<size_t>(count)};
}

bool is_skipped(Byte c) { return c == kApostrophe || c == kHyphenMinus; }

template <bool kFold>
int weight(Byte c)
{
    return langfunc::SortWeightTable[kFold ? langfunc::UpperCaseTable[c] : c];
}

// True for the bytes that need more than a plain step when both strings have
// them in the same place: the zero byte, and in word sort the skipped bytes.
// The comparisons against 0x2D come first because most text lies above it.
template <bool kWordSort>
bool needs_full_step(Byte c)
{
    if constexpr (kWordSort) return c <= kHyphenMinus && (c == 0 || is_skipped(c));
    return c == 0;
}

// Moves both cursors over the bytes of equal weight that a step would only
// pass.  Equal bytes always weigh the same, so the tables are read only where
// the bytes differ, and then only to fold case.
template <bool kFold, bool kWordSort>
void pass_equal_bytes(Cursor& a, Cursor& b)
{
    const size_t n = a.left < b.left ? a.left : b.left;
    size_t i = 0;
    for (; i < n; ++i) {
        const Byte ca = a.at[i], cb = b.at[i];
        if (ca != cb && (!kFold || langfunc::UpperCaseTable[ca] != langfunc::UpperCaseTable[cb])) break;
        if (needs_full_step<kWordSort>(ca)) break;
    }
    a.advance(i);
    b.advance(i);
}

// Moves past apostrophes and hyphen-minus signs; true when that reaches the
// end position, which stops the comparison.
bool skip_ignored(Cursor& c)
{
    while (is_skipped(*c.at)) {
        c.advance();
        if (c.at_end()) return true;
    }
    return false;
}

int sign(int difference) { return (difference > 0) - (difference < 0); }

// The first difference of weight decides; in word sort the remembered
// difference of the first step whose bytes differed comes next; the length
// rule last.
template <bool kFold, bool kWordSort>
int compare(Cursor a, Cursor b)
{
    int main_difference = 0;
    int remembered = 0;
    for (;;) {
        pass_equal_bytes<kFold, kWordSort>(a, b);
        if (a.at_end() || b.at_end()) break;
        if constexpr (kWordSort) {
            if (remembered == 0) remembered = weight<kFold>(*a.at) - weight<kFold>(*b.at);
            const bool first_stopped = skip_ignored(a);
            const bool second_stopped = skip_ignored(b);
            if (first_stopped || second_stopped) break;
        }
        main_difference = weight<kFold>(*a.at) - weight<kFold>(*b.at);
        // Equal weights mean the same byte or case partners: if one is zero, both are.
        if (main_difference != 0 || *a.at == 0) break;
        a.advance();
        b.advance();
    }
    if (main_difference == 0) main_difference = remembered;
    if (main_difference == 0) main_difference = int(!a.used_up()) - int(!b.used_up());
    return kEqual + sign(main_difference);
}

}  // namespace

int LANGFUNC_API CompareStringA(LCID /*Locale*/, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1,
                                LPCSTR lpString2, int cchCount2)
{
    const Cursor a = make_cursor(lpString1, cchCount1);
    const Cursor b = make_cursor(lpString2, cchCount2);
    const bool fold = (dwCmpFlags & kIgnoreCase) != 0;
    const bool word_sort = (dwCmpFlags & kStringSort) == 0;
    if (fold) return word_sort ? compare<true, true>(a, b) : compare<true, false>(a, b);
    return word_sort ? compare<false, true>(a, b) : compare<false, false>(a, b);
}
