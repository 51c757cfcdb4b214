// MultiByteToWideChar: Windows-1257 bytes to UTF-16, one code unit per byte.
#include <emmintrin.h>

#include "../module/instruction_set.h"
#include "../module/langfunc.h"
#include "code_page_table.h"
#include "module_code_page.h"
#include "terminated_length.h"

namespace {

using langfunc::CodePageTable;

void convert_by_table(const uint8_t* src, WCHAR* dst, int n)
{
    for (int i = 0; i < n; ++i) dst[i] = CodePageTable[src[i]];
}

namespace sse2 {

// Eight bytes through the table into one vector register, stored at once:
// one store per eight units instead of one per unit.
LANGFUNC_SSE2 inline void widen8(const uint8_t* src, WCHAR* dst)
{
    uint32_t lo, hi;
    __builtin_memcpy(&lo, src, 4);
    __builtin_memcpy(&hi, src + 4, 4);
    __m128i units = _mm_cvtsi32_si128(CodePageTable[lo & 0xFF]);
    units = _mm_insert_epi16(units, CodePageTable[(lo >> 8) & 0xFF], 1);
    units = _mm_insert_epi16(units, CodePageTable[(lo >> 16) & 0xFF], 2);
    units = _mm_insert_epi16(units, CodePageTable[lo >> 24], 3);
    units = _mm_insert_epi16(units, CodePageTable[hi & 0xFF], 4);
    units = _mm_insert_epi16(units, CodePageTable[(hi >> 8) & 0xFF], 5);
    units = _mm_insert_epi16(units, CodePageTable[(hi >> 16) & 0xFF], 6);
    units = _mm_insert_epi16(units, CodePageTable[hi >> 24], 7);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), units);
}

// Sixteen bytes all below 0x80, where byte and code unit are equal.
LANGFUNC_SSE2 inline void widen_ascii(__m128i block, WCHAR* dst)
{
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(block, zero));
}

LANGFUNC_SSE2 inline bool all_ascii(__m128i block)
{
    return _mm_movemask_epi8(block) == 0;
}

// Four bytes through the table, stored as one 64-bit word.
LANGFUNC_SSE2 inline void widen4(const uint8_t* src, WCHAR* dst)
{
    uint32_t bytes;
    __builtin_memcpy(&bytes, src, 4);
    __m128i units = _mm_cvtsi32_si128(CodePageTable[bytes & 0xFF]);
    units = _mm_insert_epi16(units, CodePageTable[(bytes >> 8) & 0xFF], 1);
    units = _mm_insert_epi16(units, CodePageTable[(bytes >> 16) & 0xFF], 2);
    units = _mm_insert_epi16(units, CodePageTable[bytes >> 24], 3);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), units);
}

// Fewer than 8 units: from 4 on, two stores of 4 that overlap.
LANGFUNC_SSE2 inline void convert_few(const uint8_t* src, WCHAR* dst, int n)
{
    if (n < 4) return convert_by_table(src, dst, n);
    widen4(src + n - 4, dst + n - 4);
    widen4(src, dst);
}

// 64 bytes at a time, so that the choice between the two ways is rare enough
// to be predicted: text with a letter above 0x80 every few words takes the
// table throughout, plain ASCII the vector registers.
// The last units that fill no block of 8 are converted as the last 8, over
// units already stored with the same values.
LANGFUNC_SSE2 void convert_counted(const uint8_t* src, WCHAR* dst, int n)
{
    if (n < 8) return convert_few(src, dst, n);
    int i = 0;
    for (; n - i >= 64; i += 64) {
        const auto* blocks = reinterpret_cast<const __m128i*>(src + i);
        const __m128i a = _mm_loadu_si128(blocks), b = _mm_loadu_si128(blocks + 1);
        const __m128i c = _mm_loadu_si128(blocks + 2), d = _mm_loadu_si128(blocks + 3);
        if (all_ascii(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) {
            widen_ascii(a, dst + i);
            widen_ascii(b, dst + i + 16);
            widen_ascii(c, dst + i + 32);
            widen_ascii(d, dst + i + 48);
        } else {
            for (int j = 0; j < 64; j += 8) widen8(src + i + j, dst + i + j);
        }
    }
    for (; n - i >= 8; i += 8) widen8(src + i, dst + i);
    if (i < n) widen8(src + n - 8, dst + n - 8);
}

// A short source's zero is found at one look, and its units then converted
// as counted ones, while its bytes are still in the nearest cache.  Returns
// the units stored.
LANGFUNC_SSE2 int convert_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    int n = langfunc::sse2::short_terminated_length(src, capacity);
    if (n == 0) n = langfunc::sse2::terminated_length(src, capacity);
    convert_counted(src, dst, n);
    return n;
}

}  // namespace sse2

void convert_counted(const uint8_t* src, WCHAR* dst, int n)
{
    if (langfunc::ActiveInstructionSet() >= langfunc::InstructionSet::Sse2) return sse2::convert_counted(src, dst, n);
    convert_by_table(src, dst, n);
}

// Up to and including the zero, and no further than `capacity` (> 0).
int convert_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    if (langfunc::ActiveInstructionSet() >= langfunc::InstructionSet::Sse2)
        return sse2::convert_terminated(src, dst, capacity);
    const int n = langfunc::terminated_length_scalar(src, capacity);
    convert_by_table(src, dst, n);
    return n;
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
    if (cbMultiByte == -1) {
        // Up to and including the zero, and no further than the target.
        if (cchWideChar == 0) return langfunc::terminated_length(src, INT32_MAX);
        return convert_terminated(src, lpWideCharStr, cchWideChar);
    }
    if (cbMultiByte <= 0) return 0;
    const int n = cchWideChar == 0 || cbMultiByte < cchWideChar ? cbMultiByte : cchWideChar;
    if (cchWideChar != 0) convert_counted(src, lpWideCharStr, n);
    return n;
}
