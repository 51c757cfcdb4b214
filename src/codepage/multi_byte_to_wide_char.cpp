// MultiByteToWideChar: Windows-1257 bytes to UTF-16, one code unit per byte.
#include <emmintrin.h>

#include "../module/langfunc.h"
#include "code_page_table.h"
#include "module_code_page.h"

namespace {

using langfunc::CodePageTable;

// Stores the code units of the 16 bytes `block` (read from `src`): all of them
// widened as if they were below 0x80, where byte and code unit are equal, then
// the others overwritten from the table.
inline void convert_block(__m128i block, const uint8_t* src, WCHAR* dst)
{
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(block, zero));
    for (unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block)); high != 0; high &= high - 1) {
        const int i = __builtin_ctz(high);
        dst[i] = CodePageTable[src[i]];
    }
}

void convert_counted(const uint8_t* src, WCHAR* dst, int n)
{
    int i = 0;
    for (; n - i >= 16; i += 16)
        convert_block(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), src + i, dst + i);
    for (; i < n; ++i) dst[i] = CodePageTable[src[i]];
}

// A zero-terminated source, the zero converted and counted; at most `capacity`
// units are stored, and none when it is 0 (then the source is only counted).
// Whole blocks are taken only as aligned 16-byte loads holding no zero: an
// aligned block never crosses into another page, so the loads stay within the
// pages of the string even though the last one may read bytes past its zero.
// Those bytes lie outside the caller's object, which AddressSanitizer would
// report; the real DLL's guard-page tests prove the bound instead.
__attribute__((no_sanitize("address")))
int convert_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    const bool store = capacity != 0;
    const __m128i zero = _mm_setzero_si128();
    int count = 0;
    for (;;) {
        if ((reinterpret_cast<uintptr_t>(src + count) & 15) == 0) {
            const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(src + count));
            const bool room = !store || capacity - count >= 16;
            if (room && _mm_movemask_epi8(_mm_cmpeq_epi8(block, zero)) == 0) {
                if (store) convert_block(block, src + count, dst + count);
                count += 16;
                continue;
            }
        }
        if (store && count == capacity) return count;
        const uint8_t b = src[count];
        if (store) dst[count] = CodePageTable[b];
        ++count;
        if (b == 0) return count;
    }
}

}  // namespace

// Flags are ignored: the code page has one byte per character and nothing to
// choose.  A target too small is filled to its capacity, which is returned.
int LANGFUNC_API MultiByteToWideChar(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr, int cbMultiByte,
                                     LPWSTR lpWideCharStr, int cchWideChar)
{
    if (!langfunc::IsModuleCodePage(CodePage)) return 0;
    if (cchWideChar < 0) return 0;
    const auto* src = reinterpret_cast<const uint8_t*>(lpMultiByteStr);
    if (cbMultiByte == -1) return convert_terminated(src, lpWideCharStr, cchWideChar);
    if (cbMultiByte <= 0) return 0;
    if (cchWideChar == 0) return cbMultiByte;
    const int n = cbMultiByte < cchWideChar ? cbMultiByte : cchWideChar;
    convert_counted(src, lpWideCharStr, n);
    return n;
}
