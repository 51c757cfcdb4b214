// MultiByteToWideChar with SSE2: eight bytes through the table into one
// vector register, or sixteen bytes of ASCII unpacked at once.
#include <immintrin.h>

#include "../base/string_length_sse2.h"
#include "widen_sse2.h"
#include "widen_call.h"

namespace langfunc::sse2 {
namespace {

// Eight bytes through the table into one vector register, stored at once:
// one store per eight units instead of one per unit.
template <bool kStream = false>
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
    store16<kStream>(dst, units);
}

// Sixteen bytes all below 0x80, where byte and code unit are equal.
template <bool kStream>
LANGFUNC_SSE2 inline void widen_ascii(__m128i block, WCHAR* dst)
{
    const __m128i zero = _mm_setzero_si128();
    store16<kStream>(dst, _mm_unpacklo_epi8(block, zero));
    store16<kStream>(dst + 8, _mm_unpackhi_epi8(block, zero));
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
    if (n < 4) return widen_by_table(src, dst, n);
    widen4(src + n - 4, dst + n - 4);
    widen4(src, dst);
}

// 64 bytes at a time, so that the choice between the two ways is rare enough
// to be predicted: text with a letter above 0x80 every few words takes the
// table throughout, plain ASCII the vector registers.
template <bool kStream>
LANGFUNC_SSE2 inline void widen64(const uint8_t* src, WCHAR* dst)
{
    const auto* blocks = reinterpret_cast<const __m128i*>(src);
    const __m128i a = _mm_loadu_si128(blocks), b = _mm_loadu_si128(blocks + 1);
    const __m128i c = _mm_loadu_si128(blocks + 2), d = _mm_loadu_si128(blocks + 3);
    if (all_ascii(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) {
        widen_ascii<kStream>(a, dst);
        widen_ascii<kStream>(b, dst + 16);
        widen_ascii<kStream>(c, dst + 32);
        widen_ascii<kStream>(d, dst + 48);
    } else {
        for (int j = 0; j < 64; j += 8) widen8<kStream>(src + j, dst + j);
    }
}

// The units from `i` on, fewer than 64: the last that fill no block of 8
// are converted as the last 8, over units already stored with the same
// values.
LANGFUNC_SSE2 inline void convert_rest(const uint8_t* src, WCHAR* dst, int i, int n)
{
    for (; n - i >= 8; i += 8) widen8(src + i, dst + i);
    if (i < n) widen8(src + n - 8, dst + n - 8);
}

}  // namespace

LANGFUNC_SSE2 void widen_ordinary(const uint8_t* src, WCHAR* dst, int n)
{
    if (n < 8) return convert_few(src, dst, n);
    int i = 0;
    for (; n - i >= 64; i += 64) widen64<false>(src + i, dst + i);
    convert_rest(src, dst, i, n);
}

namespace {

// The same units, `head` of them in the ordinary way up to a line of the
// target, then whole lines (64 units, two lines) streamed, then the rest in
// the ordinary way again; the caller fences the streamed stores.
LANGFUNC_SSE2 void convert_streamed(const uint8_t* src, WCHAR* dst, int n, int head)
{
    if (n - head < 64) return widen_ordinary(src, dst, n);
    widen_ordinary(src, dst, head);
    int i = head;
    for (; n - i >= 64; i += 64) widen64<true>(src + i, dst + i);
    widen_ordinary(src + i, dst + i, n - i);
}

void widen_counted(const uint8_t* src, WCHAR* dst, int n)
{
    widen_counted_on<widen_ordinary, convert_streamed>(src, dst, n);
}

// A short source's zero is found at one look, a long one's a piece at a
// time, and the bytes are then converted as counted ones, while they are
// still in the nearest cache.  Returns the units stored.
int widen_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    bool streamed = false;
    const int stored = convert_terminated_in_pieces(src, capacity, [&](int at, int n) {
        const int head = streamed_head(dst + at, at);
        if (head < 0) return widen_ordinary(src + at, dst + at, n);
        convert_streamed(src + at, dst + at, n, head);
        streamed = true;
    });
    if (streamed) end_streaming();
    return stored;
}

}  // namespace

LANGFUNC_SSE2 int LANGFUNC_STDCALL multi_byte_to_wide_char(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr, int cbMultiByte,
                                                           LPWSTR lpWideCharStr, int cchWideChar)
{
    return widen_call<terminated_length<uint8_t>, widen_counted, widen_terminated>(CodePage, lpMultiByteStr, cbMultiByte, lpWideCharStr,
                                                                                   cchWideChar);
}

}  // namespace langfunc::sse2
