// WideCharToMultiByte: UTF-16 to Windows-1257, one byte per code unit.  The
// conversion itself is the chosen path's (narrow_*.cpp).
#include "../include/langfunc.h"
#include "../base/paths.h"
#include "module_code_page.h"
#include "reverse_code_page_table.h"

namespace {

using langfunc::active_paths;
using langfunc::Paths;
using langfunc::ReverseLookup;

// The units a call converts: with -1 up to and including the zero, and never
// more than the target holds (a capacity of 0 only counts).
int units_converted(const WCHAR* src, int units, int capacity)
{
    const int limit = capacity == 0 ? INT32_MAX : capacity;
    if (units == -1) return active_paths().unit_string_length(reinterpret_cast<const uint16_t*>(src), limit);
    return units < limit ? units : limit;
}

uint8_t default_byte_of(LPCSTR default_char)
{
    return default_char ? static_cast<uint8_t>(*default_char) : '?';
}

void tell_used_default(LPBOOL used_default_char, bool used_default)
{
    if (used_default_char != nullptr) *used_default_char = used_default ? -1 : 0;
}

// Converts `units` units (-1: up to and including the zero) into a target of
// `capacity` bytes (> 0), at least one unit; returns the units converted.
// The export converts a counted source through the index itself, so a
// source here is -1 when there is an index.
int convert(const ReverseLookup* lookup, const WCHAR* src, int units, uint8_t* dst, int capacity,
            LPCSTR default_char, bool& used_default)
{
    const uint8_t default_byte = default_byte_of(default_char);
    const Paths& paths = active_paths();
    if (lookup != nullptr) return paths.narrow_terminated(*lookup, src, dst, capacity, default_byte, used_default);
    const int n = units_converted(src, units, capacity);
    used_default = paths.narrow_searched(src, dst, n, default_byte);
    return n;
}

// Every call but a counted conversion through the index: -1 sources,
// counting, and the calls without storage for the index.  A function of its
// own, so that a counted call does not save the registers these need.
__attribute__((noinline)) int convert_call(const ReverseLookup* lookup, LPCWSTR lpWideCharStr, int cchWideChar,
                                           LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                           LPBOOL lpUsedDefaultChar)
{
    int count = 0;
    bool used_default = false;
    const bool has_units = cchWideChar == -1 || cchWideChar > 0;
    if (has_units && cbMultiByte == 0) {
        count = units_converted(lpWideCharStr, cchWideChar, 0);
    } else if (has_units && cbMultiByte > 0) {
        count = convert(lookup, lpWideCharStr, cchWideChar, reinterpret_cast<uint8_t*>(lpMultiByteStr), cbMultiByte,
                        lpDefaultChar, used_default);
    }
    tell_used_default(lpUsedDefaultChar, used_default);
    return count;
}

}  // namespace

// Flags are ignored.  Every code unit counts by itself, so the two halves of a
// surrogate pair are two units without a byte.  A target too small is filled
// to its capacity, which is returned; a capacity of 0 only counts, and so
// never needs the default byte.  A counted conversion through the index, the
// common call, takes the shortest way.
int LANGFUNC_API WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, LPCWSTR lpWideCharStr, int cchWideChar,
                                     LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                     LPBOOL lpUsedDefaultChar)
{
    if (!langfunc::is_module_code_page(CodePage)) return 0;
    const ReverseLookup* lookup = langfunc::reverse_code_page_lookup();
    if (cchWideChar <= 0 || cbMultiByte <= 0 || lookup == nullptr)
        return convert_call(lookup, lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte, lpDefaultChar,
                            lpUsedDefaultChar);
    const int n = cchWideChar < cbMultiByte ? cchWideChar : cbMultiByte;
    const Paths& paths = active_paths();
    auto* dst = reinterpret_cast<uint8_t*>(lpMultiByteStr);
    const uint8_t default_byte = default_byte_of(lpDefaultChar);
    const bool used_default = n < langfunc::kFewUnits ? paths.narrow_few(*lookup, lpWideCharStr, dst, n, default_byte)
                                                      : paths.narrow_many(*lookup, lpWideCharStr, dst, n, default_byte);
    tell_used_default(lpUsedDefaultChar, used_default);
    return n;
}
