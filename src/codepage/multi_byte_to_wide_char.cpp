// MultiByteToWideChar: Windows-1257 bytes to UTF-16, one code unit per byte.
// The conversion itself is the chosen path's (widen_*.cpp).
#include "../include/langfunc.h"
#include "../base/paths.h"
#include "module_code_page.h"

// Flags are ignored: the code page has one byte per character and nothing to
// choose.  A target too small is filled to its capacity, which is returned.
int LANGFUNC_API MultiByteToWideChar(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr, int cbMultiByte,
                                     LPWSTR lpWideCharStr, int cchWideChar)
{
    if (!langfunc::is_module_code_page(CodePage)) return 0;
    if (cchWideChar < 0) return 0;
    const auto* src = reinterpret_cast<const uint8_t*>(lpMultiByteStr);
    const langfunc::Paths& paths = langfunc::active_paths();
    if (cbMultiByte == -1) {
        // Up to and including the zero, and no further than the target.
        if (cchWideChar == 0) return paths.byte_string_length(src, INT32_MAX);
        return paths.widen_terminated(src, lpWideCharStr, cchWideChar);
    }
    if (cbMultiByte <= 0) return 0;
    const int n = cchWideChar == 0 || cbMultiByte < cchWideChar ? cbMultiByte : cchWideChar;
    if (cchWideChar != 0) paths.widen_counted(src, lpWideCharStr, n);
    return n;
}
