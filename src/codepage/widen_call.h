// MultiByteToWideChar's argument rules over one set's kernels.  Each path's
// file makes its set's whole export from them (widen_call below, in
// widen_name.cpp), which the export hands the call to unchanged: a short
// call then meets its kernel in the same function.  On the 32-bit DLL the
// arguments lie on the stack, and each further level of calls stores and
// loads them again, which in short calls costs as much as the conversion.
#ifndef LANGFUNC_WIDEN_CALL_H
#define LANGFUNC_WIDEN_CALL_H

#include <stdint.h>

#include "../include/types.h"
#include "module_code_page.h"

namespace langfunc {

// The kernels of one set: the length of a zero-terminated source, up to and
// including the zero and no more than `limit`; `n` bytes converted; and a
// zero-terminated source converted into a target of `capacity` (> 0) units,
// returning the units stored.
template <int (*kLength)(const uint8_t* src, int limit), void (*kCounted)(const uint8_t* src, WCHAR* dst, int n),
          int (*kTerminated)(const uint8_t* src, WCHAR* dst, int capacity)>
inline __attribute__((always_inline)) int widen_call(UINT CodePage, LPCSTR lpMultiByteStr, int cbMultiByte,
                                                     LPWSTR lpWideCharStr, int cchWideChar)
{
    // Flags are ignored: the code page has one byte per character and
    // nothing to choose.  A target too small is filled to its capacity,
    // which is returned.
    if (!is_module_code_page(CodePage)) return 0;
    if (cchWideChar < 0) return 0;
    const auto* src = reinterpret_cast<const uint8_t*>(lpMultiByteStr);
    if (cbMultiByte == -1) {
        // Up to and including the zero, and no further than the target.
        if (cchWideChar == 0) return kLength(src, INT32_MAX);
        return kTerminated(src, lpWideCharStr, cchWideChar);
    }
    if (cbMultiByte <= 0) return 0;
    const int n = cchWideChar == 0 || cbMultiByte < cchWideChar ? cbMultiByte : cchWideChar;
    if (cchWideChar != 0) kCounted(src, lpWideCharStr, n);
    return n;
}

}  // namespace langfunc

#endif
