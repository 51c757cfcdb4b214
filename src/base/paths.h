// The one dispatch point of the fast paths.  A Paths holds, for one
// instruction set, a pointer to each kernel that the exports hand their work
// to; module/paths_name.cpp fills one Paths for each set of the registry, and
// module/paths.cpp defines the choice declared here.  The first call that
// needs a kernel asks the CPU which set it runs and keeps that set's Paths,
// and every later call goes straight to it.  The exports check their
// arguments themselves and call the chosen kernel once.
#ifndef LANGFUNC_PATHS_H
#define LANGFUNC_PATHS_H

#include <stddef.h>
#include <stdint.h>

#include "../include/types.h"
#include "instruction_set.h"
#include "tuning.h"

namespace langfunc {

struct ReverseLookup;

// One byte table's two maps (CharUpperBuffA and CharUpperA, say): exactly
// `n` bytes, or the bytes before the first zero, whose count it returns.
// Either may run in place.
struct ByteMapKernels {
    void (*buffer)(const uint8_t* src, uint8_t* dst, size_t n);
    size_t (*string)(const uint8_t* src, uint8_t* dst);
};

struct Paths {
    // charset/: case mapping and OEM translation.
    ByteMapKernels to_upper, to_lower, to_oem, from_oem;

    // The units up to and including the first zero, no more than `limit`.
    int (*unit_string_length)(const uint16_t* src, int limit);

    // codepage/: MultiByteToWideChar whole, its arguments checked and the
    // set's kernels inlined (codepage/widen_call.h), so that the export
    // hands the call on with its arguments where they lie.
    int(LANGFUNC_STDCALL* multi_byte_to_wide_char)(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                                                   int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar);

    // codepage/: WideCharToMultiByte through the reverse index, `n` units
    // (fewer than kFewUnits of tuning.h, or at least as many), or up to and including
    // the zero; and without the index, through CodePageTable.  Each returns
    // or sets whether the default byte was stored.
    bool (*narrow_few)(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
    bool (*narrow_many)(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
    int (*narrow_terminated)(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity,
                             uint8_t default_byte, bool& used_default);
    bool (*narrow_searched)(const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);

    // collate/: CompareStringA with an end position (`left` bytes, SIZE_MAX
    // for a string that has none), and of two zero-terminated strings from
    // where the entry's first steps stopped.
    int (*compare_bounded)(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2);
    int (*compare_terminated)(DWORD flags, const uint8_t* a, const uint8_t* b);

    // The set whose table this is, by which the native library chooses the
    // kernels it has beyond these (the sort key's, collate/sort_key.cpp).
    InstructionSet set;
};

// Defined by module/paths.cpp, beside the tables: the families, below it,
// reach their kernels through these two names alone.
namespace detail {
extern const Paths* chosen_paths;
const Paths& choose_paths();
}  // namespace detail

// The kernels of the best set this CPU supports, chosen at the first call
// that asks.  Threads asking at once each find the same answer and store the
// same pointer to constant data, so the choice needs no lock, and nothing
// runs at load.
inline const Paths& active_paths()
{
    const Paths* paths = __atomic_load_n(&detail::chosen_paths, __ATOMIC_RELAXED);
    if (__builtin_expect(paths != nullptr, 1)) return *paths;
    return detail::choose_paths();
}

}  // namespace langfunc

#endif
