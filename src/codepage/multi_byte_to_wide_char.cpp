// MultiByteToWideChar: Windows-1257 bytes to UTF-16, one code unit per byte.
// The chosen path's whole export takes the call as it came (widen_call.h
// holds the argument rules, widen_*.cpp the conversions).
#include "../include/langfunc.h"
#include "../base/paths.h"

namespace {

using langfunc::Paths;

// The first call's way: it chooses the set, then hands the call on.
int LANGFUNC_STDCALL choose_and_convert(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                        LPWSTR lpWideCharStr, int cchWideChar)
{
    return langfunc::detail::choose_paths().multi_byte_to_wide_char(CodePage, dwFlags, lpMultiByteStr, cbMultiByte,
                                                                    lpWideCharStr, cchWideChar);
}

// The table that the export reads until the set is chosen: this member alone.
constexpr Paths before_choice()
{
    Paths paths{};
    paths.multi_byte_to_wide_char = choose_and_convert;
    return paths;
}

constinit const Paths kBeforeChoice = before_choice();

}  // namespace

// The export only jumps to the chosen set's export, with its arguments
// where the caller put them: until the set is chosen, through the table of
// the first call, so that no call is made here (around a call GCC would
// load and store again every argument of the 32-bit stack).
int LANGFUNC_API MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                     LPWSTR lpWideCharStr, int cchWideChar)
{
    const Paths* paths = __atomic_load_n(&langfunc::detail::chosen_paths, __ATOMIC_RELAXED);
    if (paths == nullptr) paths = &kBeforeChoice;
    __asm__(""
            : "+r"(paths));  // kBeforeChoice's member unknown here, so that no branch leads around its load
    return paths->multi_byte_to_wide_char(CodePage, dwFlags, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar);
}
