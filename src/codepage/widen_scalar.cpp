// MultiByteToWideChar on every CPU: byte by byte through the table.
#include "../base/string_length.h"
#include "widen.h"
#include "widen_call.h"

namespace langfunc::scalar {
namespace {

// widen_call has already cut `n` to the target's capacity, and it is at least 1.
void widen_counted(const uint8_t* src, WCHAR* dst, int n)
{
    widen_by_table(src, dst, n);
}

int widen_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    // The capacity bounds the search and so the store: "abc" gives 4 units for a capacity of 10,
    // but 2 and no zero for 2.
    const int n = terminated_length(src, capacity);
    widen_by_table(src, dst, n);
    return n;
}

}  // namespace

int LANGFUNC_STDCALL multi_byte_to_wide_char(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr, int cbMultiByte,
                                             LPWSTR lpWideCharStr, int cchWideChar)
{
    // The length kernel runs only for a count of -1 with capacity 0, which stores nothing.
    return widen_call<terminated_length<uint8_t>, widen_counted, widen_terminated>(CodePage, lpMultiByteStr, cbMultiByte, lpWideCharStr,
                                                                                   cchWideChar);
}

}  // namespace langfunc::scalar
