// MultiByteToWideChar with AVX2: 32 bytes a block, by the rows of the code
// page's upper half that the block needs.
#include <immintrin.h>

#include "../base/row_lookup.h"
#include "../base/streaming_avx2.h"
#include "../base/string_length_sse2.h"
#include "widen_sse2.h"
#include "widen_call.h"

namespace langfunc::avx2 {
namespace {

// The upper half of the code page as two planes, the low and the high byte
// of each code unit, each a table of 8 rows of 16 (base/row_lookup.h).  The
// letters' rows (0xC0 up) of the low plane start at row 4, which is held
// apart as itself.
struct Plane {
    RowDeltas rows;
    alignas(32) uint8_t letters[32];
};

struct Planes {
    Plane low, high;
};

constexpr Plane make_plane(int shift)
{
    const auto entry = [shift](int row, int k) { return static_cast<uint8_t>(CodePageTable[0x80 + 16 * row + k] >> shift); };
    Plane plane{make_row_deltas(entry), {}};
    for (int k = 0; k < 16; ++k) plane.letters[k] = plane.letters[16 + k] = entry(4, k);
    return plane;
}

inline constexpr Planes kPlanes = {make_plane(0), make_plane(8)};

// The plane's bytes of the lanes of `index`, from row kFirstRow (0, or 4
// for the letters): a lane whose index is i (0 up) gets the bytes of entry
// i from that row on, a negative lane 0.
template <int kFirstRow>
LANGFUNC_AVX2_INLINE __m256i look_up(const Plane& plane, __m256i index)
{
    const uint8_t* first_row = kFirstRow == 0 ? plane.rows.deltas[0] : plane.letters;
    return look_up_rows<kFirstRow, false>(plane.rows, first_row, index, _mm256_set1_epi8(16));
}

// The bytes of a block reordered by quarters, 0..7 and 16..23 in the low
// lane, 8..15 and 24..31 in the high one, so that VPUNPCK, which interleaves
// within each 128-bit lane, gives the units in order.
LANGFUNC_AVX2_INLINE __m256i in_unpacking_order(__m256i v)
{
    return _mm256_permute4x64_epi64(v, 0xD8);
}

// The 32 units of a block, from the low and the high byte of each unit in
// unpacking order.
template <bool kStream>
LANGFUNC_AVX2_INLINE void store_units(__m256i low_bytes, __m256i high_bytes, WCHAR* dst)
{
    store32<kStream>(dst, _mm256_unpacklo_epi8(low_bytes, high_bytes));
    store32<kStream>(dst + 16, _mm256_unpackhi_epi8(low_bytes, high_bytes));
}

// 32 bytes to 32 code units: below 0x80 the byte itself, above it the two
// planes; no branch on the bytes.  Offset by 0x80, the bytes below it turn
// negative and look up nothing.
template <bool kStream>
LANGFUNC_AVX2_INLINE void widen32(__m256i v, WCHAR* dst)
{
    const __m256i index = _mm256_xor_si256(v, _mm256_set1_epi8(static_cast<char>(0x80)));
    const __m256i low_bytes = _mm256_blendv_epi8(v, look_up<0>(kPlanes.low, index), v);
    store_units<kStream>(low_bytes, look_up<0>(kPlanes.high, index), dst);
}

// From 0xC0 up the code page holds letters, each one's unit its own byte
// (Latin-1) or in 0x100..0x1FF with another low byte, save 0xFF's, 0x2D9;
// so a letter's high byte follows from its low one.
constexpr bool letters_high_byte_follows_from_low()
{
    for (int b = 0xC0; b < 0x100; ++b) {
        const int high = b == 0xFF ? 2 : (CodePageTable[b] & 0xFF) == b ? 0
                                                                        : 1;
        if (CodePageTable[b] >> 8 != high) return false;
    }
    return true;
}
static_assert(letters_high_byte_follows_from_low(), "a letter's high byte follows from its low byte");

// 32 bytes none of which lies in 0x80..0xBF: the letters' four rows of the
// low plane, offset by 0xC0; the high byte is 1 where the low one is not the
// byte itself, 2 for 0xFF.
template <bool kStream>
LANGFUNC_AVX2_INLINE void widen_letters(__m256i v, WCHAR* dst)
{
    const __m256i index = _mm256_xor_si256(v, _mm256_set1_epi8(static_cast<char>(0xC0)));
    const __m256i low_bytes = _mm256_blendv_epi8(v, look_up<4>(kPlanes.low, index), v);
    const __m256i own = _mm256_cmpeq_epi8(low_bytes, v);
    const __m256i ff = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(-1));
    store_units<kStream>(low_bytes, _mm256_sub_epi8(_mm256_andnot_si256(own, _mm256_set1_epi8(1)), ff), dst);
}

// The bytes of `v` from 0x80 up that are no letters (below 0xC0), as bit 7.
LANGFUNC_AVX2_INLINE __m256i below_letters(__m256i v)
{
    return _mm256_andnot_si256(_mm256_slli_epi16(v, 1), v);
}

// 32 bytes at a time, by the rows the block needs: a block of ASCII, common
// in long stretches, by unpacking alone; one whose other bytes are all letters
// (0xC0..0xFF) through the four rows of the letters; any other through all
// eight.  Text in one language takes the same way block after block.
template <bool kStream>
LANGFUNC_AVX2_INLINE void widen_block(__m256i v, WCHAR* dst)
{
    const __m256i ordered = in_unpacking_order(v);
    if (_mm256_movemask_epi8(v) == 0)
        store_units<kStream>(ordered, _mm256_setzero_si256(), dst);
    else if (_mm256_movemask_epi8(below_letters(v)) == 0)
        widen_letters<kStream>(ordered, dst);
    else
        widen32<kStream>(ordered, dst);
}

template <bool kStream>
LANGFUNC_AVX2_INLINE void widen_block(const uint8_t* src, WCHAR* dst)
{
    widen_block<kStream>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)), dst);
}

// 64 bytes, two blocks, the way both of them allow, so that text with a
// letter every few words, where a block of ASCII comes and goes at random,
// takes the letters' rows throughout and the choice stays predicted.
template <bool kStream>
LANGFUNC_AVX2_INLINE void widen_pair(__m256i a, __m256i b, WCHAR* dst)
{
    if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) == 0) {
        store_units<kStream>(in_unpacking_order(a), _mm256_setzero_si256(), dst);
        store_units<kStream>(in_unpacking_order(b), _mm256_setzero_si256(), dst + 32);
    } else if (_mm256_movemask_epi8(_mm256_or_si256(below_letters(a), below_letters(b))) == 0) {
        widen_letters<kStream>(in_unpacking_order(a), dst);
        widen_letters<kStream>(in_unpacking_order(b), dst + 32);
    } else {
        widen_block<kStream>(a, dst);
        widen_block<kStream>(b, dst + 32);
    }
}

template <bool kStream>
LANGFUNC_AVX2_INLINE void widen_pair(const uint8_t* src, WCHAR* dst)
{
    const auto* blocks = reinterpret_cast<const __m256i*>(src);
    widen_pair<kStream>(_mm256_loadu_si256(blocks), _mm256_loadu_si256(blocks + 1), dst);
}

// A streamed loop asks for the source kWidenAhead bytes ahead.
LANGFUNC_AVX2_INLINE void ask_ahead(const uint8_t* src)
{
    _mm_prefetch(reinterpret_cast<const char*>(src + kWidenAhead), _MM_HINT_T0);
}

// From 32 units on: the last 32 again over units already stored; fewer
// than 32 the SSE2 way.
LANGFUNC_AVX2 void convert_ordinary(const uint8_t* src, WCHAR* dst, int n)
{
    if (n < 32) return sse2::widen_ordinary(src, dst, n);
    int i = 0;
    for (; n - i >= 64; i += 64) widen_pair<false>(src + i, dst + i);
    for (; n - i >= 32; i += 32) widen_block<false>(src + i, dst + i);
    if (i < n) widen_block<false>(src + n - 32, dst + n - 32);
}

// As the SSE2 way; each block of 32 units is one line of the target.
LANGFUNC_AVX2 void convert_streamed(const uint8_t* src, WCHAR* dst, int n, int head)
{
    if (n - head < 32) return convert_ordinary(src, dst, n);
    convert_ordinary(src, dst, head);
    int i = head;
    for (; n - i >= 64; i += 64) {
        ask_ahead(src + i);
        widen_pair<true>(src + i, dst + i);
    }
    for (; n - i >= 32; i += 32) widen_block<true>(src + i, dst + i);
    _mm256_zeroupper();  // the rest, fewer than 32 units, goes the SSE2 way
    convert_ordinary(src + i, dst + i, n - i);
}

// Zero-terminated: the blocks from unit `i` to `end` that lie in one page
// and hold no zero, converted as they are read, so that the source is read
// once and its zero sought on the way; the block that holds the zero may
// reach past it, never past its page.  Returns where it stopped: at `end`,
// fewer than 32 units before it, or at a block that holds the zero or
// crosses into another page (which could not be mapped).
template <bool kStream>
LANGFUNC_AVX2_INLINE LANGFUNC_READS_WHOLE_BLOCKS int widen_to_zero(const uint8_t* src, WCHAR* dst, int i, int end)
{
    const __m256i zero = _mm256_setzero_si256();
    for (; end - i >= 64 && within_one_page(src + i, 64); i += 64) {
        const auto* blocks = reinterpret_cast<const __m256i*>(src + i);
        const __m256i a = _mm256_loadu_si256(blocks), b = _mm256_loadu_si256(blocks + 1);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(a, b), zero)) != 0) break;
        if (kStream) ask_ahead(src + i);
        widen_pair<kStream>(a, b, dst + i);
    }
    for (; end - i >= 32 && within_one_page(src + i, 32); i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, zero)) != 0) break;
        widen_block<kStream>(v, dst + i);
    }
    return i;
}

// Up to `limit` units from `i`, sought the careful way and converted in the
// ordinary way; returns the units converted, the zero's among them.
LANGFUNC_AVX2 int convert_step(const uint8_t* src, WCHAR* dst, int i, int limit)
{
    _mm256_zeroupper();
    const int n = sse2::terminated_length(src + i, limit);
    convert_ordinary(src + i, dst + i, n);
    return n;
}

// A short source's zero is found at one look; a longer one is converted a
// stretch at a time as above, each block, past one that holds the zero or
// crosses a page, a careful step of 32.  Once the units converted pass the
// streaming threshold, a step to the next line of the target, and from it
// every stretch is streamed.  Returns the units stored.  Out of line, as
// widen_counted below.
__attribute__((noinline)) LANGFUNC_AVX2 LANGFUNC_READS_WHOLE_BLOCKS int widen_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    const int n = sse2::short_terminated_length(src, capacity);
    if (n != 0) {
        convert_ordinary(src, dst, n);
        return n;
    }
    // The ordinary stores from a 32-byte boundary of the target, so that
    // none of them spans two lines.
    const size_t to_boundary = bytes_to_alignment(dst, 32);
    int i = 0;
    if (to_boundary % 2 == 0 && to_boundary > 0) {
        const int head = int(to_boundary / 2);
        i = convert_step(src, dst, 0, head < capacity ? head : capacity);
        if (src[i - 1] == 0 || i == capacity) return i;
    }
    bool streaming = false;
    for (;;) {
        const int head = streaming ? -1 : streamed_head(dst + i, i);
        if (head > 0) {
            const int step = convert_step(src, dst, i, head < capacity - i ? head : capacity - i);
            i += step;
            if (src[i - 1] == 0 || i == capacity) break;
        }
        streaming = streaming || head >= 0;
        const int end = capacity - i < kWidenStretch ? capacity : i + kWidenStretch;
        i = streaming ? widen_to_zero<true>(src, dst, i, end) : widen_to_zero<false>(src, dst, i, end);
        if (i == end && i < capacity) continue;
        if (i == capacity) break;
        i += convert_step(src, dst, i, end - i < 32 ? end - i : 32);
        if (src[i - 1] == 0 || i == capacity) break;
    }
    if (streaming) sse2::end_streaming();
    return i;
}

// Out of line: inlined into the export, the registers of the long loops
// would be saved and restored on every call (on x64 xmm6 to xmm15 belong
// to the caller), a fifth of a short call's time.
__attribute__((noinline)) void widen_counted(const uint8_t* src, WCHAR* dst, int n)
{
    widen_counted_on<convert_ordinary, convert_streamed>(src, dst, n);
}

}  // namespace

// The zero-terminated sources are measured the SSE2 way.
LANGFUNC_AVX2 int LANGFUNC_STDCALL multi_byte_to_wide_char(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr, int cbMultiByte,
                                                           LPWSTR lpWideCharStr, int cchWideChar)
{
    return widen_call<sse2::terminated_length<uint8_t>, widen_counted, widen_terminated>(CodePage, lpMultiByteStr, cbMultiByte, lpWideCharStr,
                                                                                         cchWideChar);
}

}  // namespace langfunc::avx2
