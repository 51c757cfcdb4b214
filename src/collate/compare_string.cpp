// CompareStringA: one forward pass over both strings, weighing bytes by
// SortWeightTable, or by FoldedSortWeightTable under case folding.  The
// locale is not read; of the flags only the case fold and the choice between
// string sort and word sort count.  The comparison is the chosen path's
// (compare_*.cpp) from where the entry's first steps leave it.
#include "../include/langfunc.h"
#include "../base/paths.h"
#include "compare.h"
#include "compare_bounded.h"

namespace {

using namespace langfunc::collate;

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
    return langfunc::active_paths().compare_bounded(dwCmpFlags, lpString1, left_of(cchCount1), lpString2,
                                                    left_of(cchCount2));
}

LANGFUNC_ENTRY_CALL int langfunc_compare_string_from(DWORD flags, const Byte* a, const Byte* b)
{
    return langfunc::active_paths().compare_terminated(flags, a, b);
}
#else
int LANGFUNC_API CompareStringA(LCID /*Locale*/, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1,
                                LPCSTR lpString2, int cchCount2)
{
    if ((cchCount1 & cchCount2) >= 0)  // not both negative: an end position
        return langfunc::active_paths().compare_bounded(dwCmpFlags, lpString1, left_of(cchCount1), lpString2,
                                                        left_of(cchCount2));
    const Byte* a = reinterpret_cast<const Byte*>(lpString1);
    const Byte* b = reinterpret_cast<const Byte*>(lpString2);
    const bool word_sort = (dwCmpFlags & SORT_STRINGSORT) == 0;
    const int decided = (dwCmpFlags & NORM_IGNORECASE) != 0 ? first_steps<true>(word_sort, a, b)
                                                            : first_steps<false>(word_sort, a, b);
    if (decided != 0) return decided;
    return langfunc::active_paths().compare_terminated(dwCmpFlags, a, b);
}

// The native library's comparison of strings longer than a count can say.
int langfunc::compare_bounded_strings(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2)
{
    return active_paths().compare_bounded(flags, string1, left1, string2, left2);
}
#endif
