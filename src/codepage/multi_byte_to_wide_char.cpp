// MultiByteToWideChar: Windows-1257 bytes to UTF-16, one code unit per byte.
#include <immintrin.h>

#include "../module/instruction_set.h"
#include "../module/langfunc.h"
#include "../module/streaming.h"
#include "code_page_table.h"
#include "module_code_page.h"
#include "terminated_length.h"

namespace {

using langfunc::CodePageTable;

// Targets are streamed from a cache-line boundary, so that every line the
// streaming stores write is written whole.
constexpr size_t kLine = 64;

// The units to convert in the ordinary way before `dst` reaches a line, or
// -1 when the target is not to be streamed: a conversion of `known` units is
// not long enough, or `dst` lies at an odd address and never reaches a line.
// A zero-terminated source's length is unknown until its zero, so its
// pieces are streamed once the units already converted are `known`.
int streamed_head(const WCHAR* dst, int known)
{
    if (!langfunc::worth_streaming(size_t(known), 2 * size_t(known))) return -1;
    const size_t bytes = langfunc::bytes_to_alignment(dst, kLine);
    return bytes % 2 == 0 ? int(bytes / 2) : -1;
}

// The target may lie at an odd address, which a host may pass: each unit is
// stored as two bytes, so that no code assumes the alignment of a WCHAR.
void convert_by_table(const uint8_t* src, WCHAR* dst, int n)
{
    for (int i = 0; i < n; ++i) __builtin_memcpy(dst + i, &CodePageTable[src[i]], sizeof(WCHAR));
}

namespace sse2 {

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
    langfunc::sse2::store16<kStream>(dst, units);
}

// Sixteen bytes all below 0x80, where byte and code unit are equal.
template <bool kStream>
LANGFUNC_SSE2 inline void widen_ascii(__m128i block, WCHAR* dst)
{
    const __m128i zero = _mm_setzero_si128();
    langfunc::sse2::store16<kStream>(dst, _mm_unpacklo_epi8(block, zero));
    langfunc::sse2::store16<kStream>(dst + 8, _mm_unpackhi_epi8(block, zero));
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

LANGFUNC_SSE2 void convert_ordinary(const uint8_t* src, WCHAR* dst, int n)
{
    if (n < 8) return convert_few(src, dst, n);
    int i = 0;
    for (; n - i >= 64; i += 64) widen64<false>(src + i, dst + i);
    convert_rest(src, dst, i, n);
}

// The same units, `head` of them in the ordinary way up to a line of the
// target, then whole lines (64 units, two lines) streamed, then the rest in
// the ordinary way again; the caller fences the streamed stores.
LANGFUNC_SSE2 void convert_streamed(const uint8_t* src, WCHAR* dst, int n, int head)
{
    if (n - head < 64) return convert_ordinary(src, dst, n);
    convert_ordinary(src, dst, head);
    int i = head;
    for (; n - i >= 64; i += 64) widen64<true>(src + i, dst + i);
    convert_ordinary(src + i, dst + i, n - i);
}

struct Path {
    static void ordinary(const uint8_t* src, WCHAR* dst, int n) { convert_ordinary(src, dst, n); }
    static void streamed(const uint8_t* src, WCHAR* dst, int n, int head) { convert_streamed(src, dst, n, head); }
};

}  // namespace sse2

namespace avx2 {

// The upper half of the code page as two planes, the low and the high byte
// of each code unit, in 8 rows of 16, each row held as a step: XORed with
// the row before it, so that the XOR of the steps up to a row is that row.
// The letters' rows (0xC0 up) of the low plane start at row 4 itself.  Each is held twice,
// once for each 128-bit lane, so that it comes to a register by one load.
struct PlaneRows {
    alignas(32) uint8_t steps[8][32];
    alignas(32) uint8_t letters[32];
};

struct Planes {
    PlaneRows low, high;
};

constexpr uint8_t plane_byte(int shift, int row, int k)
{
    return row < 0 ? 0 : static_cast<uint8_t>(CodePageTable[0x80 + 16 * row + k] >> shift);
}

constexpr PlaneRows plane_rows(int shift)
{
    PlaneRows plane{};
    for (int lane = 0; lane < 32; lane += 16) {
        for (int k = 0; k < 16; ++k) {
            for (int row = 0; row < 8; ++row)
                plane.steps[row][lane + k] = plane_byte(shift, row, k) ^ plane_byte(shift, row - 1, k);
            plane.letters[lane + k] = plane_byte(shift, 4, k);
        }
    }
    return plane;
}

inline constexpr Planes kPlanes = {plane_rows(0), plane_rows(8)};

LANGFUNC_AVX2_INLINE __m256i row(const uint8_t* bytes)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

// The plane's bytes of the lanes of `index`, from row kFirstRow: a lane
// whose index is i (0 up) gets the bytes of entry i from that row on, a
// negative lane 0.  The index steps down by 16 a row, with signed
// saturation, so that a lane drops out (turns negative) after its own row,
// and a negative one stays out.
template <int kFirstRow>
LANGFUNC_AVX2_INLINE __m256i look_up(const PlaneRows& plane, __m256i index)
{
    __m256i bytes = _mm256_shuffle_epi8(row(kFirstRow == 0 ? plane.steps[0] : plane.letters), index);
#pragma GCC unroll 8
    for (int k = kFirstRow + 1; k < 8; ++k) {
        index = _mm256_subs_epi8(index, _mm256_set1_epi8(16));
        bytes = _mm256_xor_si256(bytes, _mm256_shuffle_epi8(row(plane.steps[k]), index));
    }
    return bytes;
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
    langfunc::avx2::store32<kStream>(dst, _mm256_unpacklo_epi8(low_bytes, high_bytes));
    langfunc::avx2::store32<kStream>(dst + 16, _mm256_unpackhi_epi8(low_bytes, high_bytes));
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
constexpr bool LettersHighByteFollowsFromLow()
{
    for (int b = 0xC0; b < 0x100; ++b) {
        const int high = b == 0xFF ? 2 : (CodePageTable[b] & 0xFF) == b ? 0
                                                                        : 1;
        if (CodePageTable[b] >> 8 != high) return false;
    }
    return true;
}
static_assert(LettersHighByteFollowsFromLow(), "a letter's high byte follows from its low byte");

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
// in runs, by unpacking alone; one whose other bytes are all letters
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

// A streamed loop asks for the source 2 KiB ahead, so that reading it goes
// on while the vector units convert and the stores leave for memory.
LANGFUNC_AVX2_INLINE void ask_ahead(const uint8_t* src)
{
    _mm_prefetch(reinterpret_cast<const char*>(src + 2048), _MM_HINT_T0);
}

// From 32 units on: the last 32 again over units already stored; fewer
// than 32 the SSE2 way.
LANGFUNC_AVX2 void convert_ordinary(const uint8_t* src, WCHAR* dst, int n)
{
    if (n < 32) return sse2::convert_ordinary(src, dst, n);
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
    for (; end - i >= 64 && langfunc::within_one_page(src + i, 64); i += 64) {
        const auto* blocks = reinterpret_cast<const __m256i*>(src + i);
        const __m256i a = _mm256_loadu_si256(blocks), b = _mm256_loadu_si256(blocks + 1);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(a, b), zero)) != 0) break;
        if (kStream) ask_ahead(src + i);
        widen_pair<kStream>(a, b, dst + i);
    }
    for (; end - i >= 32 && langfunc::within_one_page(src + i, 32); i += 32) {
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
    const int n = langfunc::sse2::terminated_length(src + i, limit);
    convert_ordinary(src + i, dst + i, n);
    return n;
}

// A short source's zero is found at one look; a longer one is converted a
// stretch at a time as above, each block, past one that holds the zero or
// crosses a page, a careful step of 32.  Once the units converted pass the
// streaming threshold, a step to the next line of the target, and from it
// every stretch is streamed.  Returns the units stored.
inline constexpr int kStretch = 4096;

LANGFUNC_AVX2 LANGFUNC_READS_WHOLE_BLOCKS int convert_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    const int n = langfunc::sse2::short_terminated_length(src, capacity);
    if (n != 0) {
        convert_ordinary(src, dst, n);
        return n;
    }
    // The ordinary stores from a 32-byte boundary of the target, so that
    // none of them spans two lines.
    const size_t to_boundary = langfunc::bytes_to_alignment(dst, 32);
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
        const int end = capacity - i < kStretch ? capacity : i + kStretch;
        i = streaming ? widen_to_zero<true>(src, dst, i, end) : widen_to_zero<false>(src, dst, i, end);
        if (i == end && i < capacity) continue;
        if (i == capacity) break;
        i += convert_step(src, dst, i, end - i < 32 ? end - i : 32);
        if (src[i - 1] == 0 || i == capacity) break;
    }
    if (streaming) langfunc::sse2::end_streaming();
    return i;
}

struct Path {
    static void ordinary(const uint8_t* src, WCHAR* dst, int n) { convert_ordinary(src, dst, n); }
    static void streamed(const uint8_t* src, WCHAR* dst, int n, int head) { convert_streamed(src, dst, n, head); }
};

}  // namespace avx2

// A fast path's conversions from its two ways through a run of units:
// `Path::ordinary(src, dst, n)` stores those n units and no others, and
// `Path::streamed(src, dst, n, head)` the same, streaming the whole lines of
// the target from unit `head` on.  Every streamed run is fenced before the
// export returns.
template <typename Path>
void convert_counted_on(const uint8_t* src, WCHAR* dst, int n)
{
    const int head = streamed_head(dst, n);
    if (head < 0) return Path::ordinary(src, dst, n);
    Path::streamed(src, dst, n, head);
    langfunc::sse2::end_streaming();
}

// A short source's zero is found at one look, a long one's a piece at a
// time, and the bytes are then converted as counted ones, while they are
// still in the nearest cache.  Returns the units stored.
template <typename Path>
int convert_terminated_on(const uint8_t* src, WCHAR* dst, int capacity)
{
    bool streamed = false;
    const int stored = langfunc::sse2::convert_terminated_in_pieces(src, capacity, [&](int at, int n) {
        const int head = streamed_head(dst + at, at);
        if (head < 0) return Path::ordinary(src + at, dst + at, n);
        Path::streamed(src + at, dst + at, n, head);
        streamed = true;
    });
    if (streamed) langfunc::sse2::end_streaming();
    return stored;
}

void convert_counted(const uint8_t* src, WCHAR* dst, int n)
{
    switch (langfunc::ActiveInstructionSet()) {
    case langfunc::InstructionSet::Avx2: return convert_counted_on<avx2::Path>(src, dst, n);
    case langfunc::InstructionSet::Sse2: return convert_counted_on<sse2::Path>(src, dst, n);
    default: return convert_by_table(src, dst, n);
    }
}

// Up to and including the zero, and no further than `capacity` (> 0).
int convert_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    switch (langfunc::ActiveInstructionSet()) {
    case langfunc::InstructionSet::Avx2: return avx2::convert_terminated(src, dst, capacity);
    case langfunc::InstructionSet::Sse2: return convert_terminated_on<sse2::Path>(src, dst, capacity);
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
