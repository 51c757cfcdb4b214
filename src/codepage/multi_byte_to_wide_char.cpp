// MultiByteToWideChar: Windows-1257 bytes to UTF-16, one code unit per byte.
#include <immintrin.h>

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

// A short source's zero is found at one look, a long one's a piece at a
// time, and the bytes are then converted as counted ones, while they are
// still in the nearest cache.  Returns the units stored.
LANGFUNC_SSE2 int convert_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    return langfunc::sse2::convert_terminated_in_pieces(
        src, capacity, [=](int at, int n) { convert_counted(src + at, dst + at, n); });
}

}  // namespace sse2

namespace avx2 {

// The upper half of the code page as two planes of 128 bytes, the low and
// the high byte of each code unit, read by VPSHUFB one row of 16 at a time.
struct Planes {
    alignas(16) uint8_t low[128];
    alignas(16) uint8_t high[128];
};

constexpr Planes split_upper_half()
{
    Planes planes{};
    for (int k = 0; k < 128; ++k) {
        planes.low[k] = static_cast<uint8_t>(CodePageTable[0x80 + k] & 0xFF);
        planes.high[k] = static_cast<uint8_t>(CodePageTable[0x80 + k] >> 8);
    }
    return planes;
}

inline constexpr Planes kPlanes = split_upper_half();

// The plane's byte for each byte of `v` from 0x80 up, by its low four bits
// (`low`) within kRows rows from kFirstRow; bits 4..6 choose the row, in a
// tree of blends on each bit.
template <int kFirstRow, int kRows>
LANGFUNC_AVX2_INLINE __m256i look_up(const uint8_t* plane, __m256i low, __m256i v)
{
    if constexpr (kRows == 1) {
        const auto* row = reinterpret_cast<const __m128i*>(plane + 16 * kFirstRow);
        return _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_load_si128(row)), low);
    } else {
        constexpr int kHalf = kRows / 2;
        constexpr int kBit = kHalf == 1 ? 4 : kHalf == 2 ? 5
                                                         : 6;
        const __m256i first = look_up<kFirstRow, kHalf>(plane, low, v);
        const __m256i second = look_up<kFirstRow + kHalf, kHalf>(plane, low, v);
        return _mm256_blendv_epi8(first, second, _mm256_slli_epi16(v, 7 - kBit));
    }
}

// 32 bytes to 32 code units: below 0x80 the byte itself, above it the two
// planes; no branch on the bytes.
LANGFUNC_AVX2_INLINE void widen32(__m256i v, WCHAR* dst)
{
    const __m256i low = _mm256_and_si256(v, _mm256_set1_epi8(0x0F));
    const __m256i low_bytes = _mm256_blendv_epi8(v, look_up<0, 8>(kPlanes.low, low, v), v);
    const __m256i high_bytes = _mm256_blendv_epi8(_mm256_setzero_si256(), look_up<0, 8>(kPlanes.high, low, v), v);
    const __m256i first = _mm256_unpacklo_epi8(low_bytes, high_bytes);   // units 0..7, 16..23
    const __m256i second = _mm256_unpackhi_epi8(low_bytes, high_bytes);  // units 8..15, 24..31
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 16), _mm256_permute2x128_si256(first, second, 0x31));
}

LANGFUNC_AVX2_INLINE void widen32_ascii(__m256i v, WCHAR* dst)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i first = _mm256_unpacklo_epi8(v, zero), second = _mm256_unpackhi_epi8(v, zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 16), _mm256_permute2x128_si256(first, second, 0x31));
}

// 32 bytes at a time (a block of ASCII, common in runs, by unpacking alone),
// the last 32 again over units already stored; fewer than 32 the SSE2 way.
LANGFUNC_AVX2_INLINE void widen_block(const uint8_t* src, WCHAR* dst)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    if (_mm256_movemask_epi8(v) == 0)
        widen32_ascii(v, dst);
    else
        widen32(v, dst);
}

LANGFUNC_AVX2 void convert_counted(const uint8_t* src, WCHAR* dst, int n)
{
    if (n < 32) return sse2::convert_counted(src, dst, n);
    int i = 0;
    for (; n - i >= 32; i += 32) widen_block(src + i, dst + i);
    if (i < n) widen_block(src + n - 32, dst + n - 32);
}

LANGFUNC_AVX2 int convert_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    return langfunc::sse2::convert_terminated_in_pieces(
        src, capacity, [=](int at, int n) { convert_counted(src + at, dst + at, n); });
}

}  // namespace avx2

void convert_counted(const uint8_t* src, WCHAR* dst, int n)
{
    switch (langfunc::ActiveInstructionSet()) {
    case langfunc::InstructionSet::Avx2: return avx2::convert_counted(src, dst, n);
    case langfunc::InstructionSet::Sse2: return sse2::convert_counted(src, dst, n);
    default: return convert_by_table(src, dst, n);
    }
}

// Up to and including the zero, and no further than `capacity` (> 0).
int convert_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    switch (langfunc::ActiveInstructionSet()) {
    case langfunc::InstructionSet::Avx2: return avx2::convert_terminated(src, dst, capacity);
    case langfunc::InstructionSet::Sse2: return sse2::convert_terminated(src, dst, capacity);
    default: break;
    }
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
