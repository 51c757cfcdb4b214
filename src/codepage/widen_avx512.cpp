// MultiByteToWideChar with AVX-512: 64 bytes a block, without a branch on
// the bytes.  The upper half of the code page is held as two planes, the
// low and the high byte of each unit, 128 entries each: one VPERMI2B looks
// up a plane for all 64 bytes.  A byte below 0x80 is its own low byte and
// has a high byte 0, which the masks of the two lookups give.
#include "widen.h"

#include <immintrin.h>

#include "../base/instruction_set.h"
#include "../base/lanes_avx512.h"
#include "../base/streaming_avx512.h"
#include "../base/string_length_sse2.h"
#include "code_page_table.h"
#include "widen_call.h"

namespace langfunc::avx512 {
namespace {

struct Planes {
    alignas(64) uint8_t low[128];
    alignas(64) uint8_t high[128];
};

constexpr Planes planes()
{
    Planes made{};
    for (int k = 0; k < 128; ++k) {
        made.low[k] = static_cast<uint8_t>(CodePageTable[0x80 + k]);
        made.high[k] = static_cast<uint8_t>(CodePageTable[0x80 + k] >> 8);
    }
    return made;
}

inline constexpr Planes kPlanes = planes();

// The 64-bit quarters of a block in the order 0, 4, 1, 5, 2, 6, 3, 7, so
// that VPUNPCKLBW, which interleaves within each 128-bit lane, gives the
// first 32 units in order and VPUNPCKHBW the other 32.
alignas(64) inline constexpr int64_t kUnpackingOrder[8] = {0, 4, 1, 5, 2, 6, 3, 7};

struct Constants {
    __m512i low0, low1, high0, high1, order;
};

LANGFUNC_AVX512_INLINE Constants constants()
{
    return {_mm512_load_si512(kPlanes.low), _mm512_load_si512(kPlanes.low + 64), _mm512_load_si512(kPlanes.high),
            _mm512_load_si512(kPlanes.high + 64), _mm512_load_si512(kUnpackingOrder)};
}

// The 64 units of the bytes of `v`, as two vectors of 32.
LANGFUNC_AVX512_INLINE void units_of(const Constants& k, __m512i v, __m512i& first, __m512i& second)
{
    // The plain form's undefined source trips GCC 12's uninitialized-use
    // warning; every lane is written either way.
    const __m512i ordered = _mm512_mask_permutexvar_epi64(v, 0xFF, k.order, v);
    const __mmask64 upper = _mm512_movepi8_mask(ordered);
    const __m512i low = _mm512_mask2_permutex2var_epi8(k.low0, ordered, upper, k.low1);
    const __m512i high = _mm512_maskz_permutex2var_epi8(upper, k.high0, ordered, k.high1);
    first = _mm512_unpacklo_epi8(low, high);
    second = _mm512_unpackhi_epi8(low, high);
}

// A whole block of 64 units; streamed, `dst` lies at a line.
template <bool kStream>
LANGFUNC_AVX512_INLINE void widen_block(const Constants& k, __m512i v, WCHAR* dst)
{
    __m512i first, second;
    units_of(k, v, first, second);
    store64<kStream>(dst, first);
    store64<kStream>(dst + 32, second);
}

// The units of the bytes of `v` in `lanes`, the first of the block, stored
// through masks: nothing past them is written.
LANGFUNC_AVX512_INLINE void widen_part(const Constants& k, __m512i v, WCHAR* dst, __mmask64 lanes)
{
    __m512i first, second;
    units_of(k, v, first, second);
    _mm512_mask_storeu_epi16(dst, low_word_lanes(lanes), first);
    _mm512_mask_storeu_epi16(dst + 32, high_word_lanes(lanes), second);
}

// The units before the first line of `dst`, or -1 when it never reaches
// one (an odd address): streaming stores want the target at a line.
int units_before_line(const WCHAR* dst)
{
    const size_t bytes = bytes_to_alignment(dst, 64);
    return bytes % 2 == 0 ? static_cast<int>(bytes / 2) : -1;
}

bool worth_streaming_units(int units)
{
    return worth_streaming(static_cast<size_t>(units), 2 * static_cast<size_t>(units));
}

template <bool kStream>
LANGFUNC_AVX512_INLINE int widen_blocks(const Constants& k, const uint8_t* src, WCHAR* dst, int i, int n)
{
    for (; n - i >= 64; i += 64) widen_block<kStream>(k, _mm512_loadu_si512(src + i), dst + i);
    return i;
}

// A step of a zero-terminated source, `lanes` bytes (at most 64) from `src`,
// into `v`: the bytes in the page of `src` first, and those in the next page
// only when the string reaches it, so that nothing is read from a page that
// the string does not reach.  Returns the lanes of its zero bytes.
LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS inline __mmask64 load_step(const uint8_t* src, unsigned lanes, __m512i& v)
{
    const unsigned in_page = 4096 - static_cast<unsigned>(reinterpret_cast<uintptr_t>(src) & 4095);
    if (in_page < lanes) {
        const __mmask64 before = byte_lanes_below(in_page);
        v = _mm512_maskz_loadu_epi8(before, src);
        const __mmask64 zeros = _mm512_mask_testn_epi8_mask(before, v, v);
        if (!_kortestz_mask64_u8(zeros, zeros)) return zeros;
    }
    if (lanes == 64) {
        v = _mm512_loadu_si512(src);
        return _mm512_testn_epi8_mask(v, v);
    }
    const __mmask64 wanted = byte_lanes_below(lanes);
    v = _mm512_maskz_loadu_epi8(wanted, src);
    return _mm512_mask_testn_epi8_mask(wanted, v, v);
}

// Steps of 64 from unit `i` while 64 are left before `end`; true when one
// holds the zero, which `i`, `v` and `zeros` then tell.
template <bool kStream>
LANGFUNC_AVX512_INLINE bool widen_steps(const Constants& k, const uint8_t* src, WCHAR* dst, int& i, int end, __m512i& v,
                                        __mmask64& zeros)
{
    for (; end - i >= 64; i += 64) {
        zeros = load_step(src + i, 64, v);
        if (!_kortestz_mask64_u8(zeros, zeros)) return true;
        widen_block<kStream>(k, v, dst + i);
    }
    return false;
}

// The last step, of `left` lanes: the units up to and including its zero,
// or all of them.  Returns the units stored.
LANGFUNC_AVX512_INLINE int widen_last(const Constants& k, __m512i v, __mmask64 zeros, WCHAR* dst, unsigned left)
{
    const __mmask64 stored = lanes_through_first(zeros, byte_lanes_below(left));
    widen_part(k, v, dst, stored);
    return static_cast<int>(lane_count(stored));
}

// The long ways of a call (more than 64 bytes, and the measure), out of
// line: on the 32-bit build they take their three arguments in registers
// (regparm), and the short ways call them by long_way below.
#if defined(__i386__)
#define LANGFUNC_REGISTER_ARGUMENTS __attribute__((regparm(3)))
#else
#define LANGFUNC_REGISTER_ARGUMENTS
#endif
#define LANGFUNC_LONG_WAY __attribute__((noinline)) LANGFUNC_REGISTER_ARGUMENTS LANGFUNC_AVX512

using LongWay = int(LANGFUNC_REGISTER_ARGUMENTS*)(const uint8_t* src, WCHAR* dst, int n);

// A call of a long way that GCC does not count as a call on the 32-bit
// build: there a function that calls out while it uses 512-bit values
// aligns its stack to 64 bytes behind a frame pointer, and every short
// call paid that frame (a tenth of its time).  The long way keeps ebx,
// esi, edi and ebp, as every function does; the clobbers name all else it
// may change.  The stack needs no alignment for it: a 32-bit function
// aligns its own, as its callers promise only 4 bytes.
template <LongWay kWay>
LANGFUNC_AVX512_INLINE int long_way(const uint8_t* src, WCHAR* dst, int n)
{
#if defined(__i386__)
    int result;
    __asm__ volatile("call %P[way]"
                     : "=a"(result), "+d"(dst), "+c"(n)
                     : "a"(src), [way] "i"(kWay)
                     : "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "k0", "k1",
                       "k2", "k3", "k4", "k5", "k6", "k7");
    return result;
#else
    return kWay(src, dst, n);
#endif
}

// More than 64 bytes: a first block, then whole blocks from the target's
// first line on (over units the first stored with the same values), then
// the last 64 again.  A target too long for the caches is streamed from
// that line on.  Returns n.
LANGFUNC_LONG_WAY int widen_long(const uint8_t* src, WCHAR* dst, int n)
{
    const Constants k = constants();
    const int to_line = units_before_line(dst);
    const int head = to_line < 0 ? 0 : to_line;
    if (head != 0) widen_block<false>(k, _mm512_loadu_si512(src), dst);
    int i;
    if (to_line >= 0 && worth_streaming_units(n)) {
        i = widen_blocks<true>(k, src, dst, head, n);
        _mm_sfence();
    } else {
        i = widen_blocks<false>(k, src, dst, head, n);
    }
    if (i < n) widen_block<false>(k, _mm512_loadu_si512(src + n - 64), dst + n - 64);
    return n;
}

// Up to 64 bytes take one block through masks.
LANGFUNC_AVX512 inline void widen_counted(const uint8_t* src, WCHAR* dst, int n)
{
    if (n > 64) {
        long_way<widen_long>(src, dst, n);
        return;
    }
    const __mmask64 lanes = byte_lanes_below(static_cast<unsigned>(n));
    widen_part(constants(), _mm512_maskz_loadu_epi8(lanes, src), dst, lanes);
}

// The steps of a zero-terminated source after its first 64 bytes, which
// the first look stored, from the target's first line on (over units it
// stored with the same values); returns the units stored.  The steps are
// streamed when a counted call of `capacity` bytes would be: a target that
// large was most likely sized to the string, by a first call that counted
// it, and a short string in it costs no more than a few lines written past
// the caches.
LANGFUNC_LONG_WAY int widen_steps_on(const uint8_t* src, WCHAR* dst, int capacity)
{
    const Constants k = constants();
    __m512i v;
    __mmask64 zeros;
    const int to_line = units_before_line(dst);
    int i = to_line > 0 ? to_line : 64;
    const int ordinary_end = to_line >= 0 && worth_streaming_units(capacity) ? i : capacity;
    bool found = widen_steps<false>(k, src, dst, i, ordinary_end, v, zeros);
    if (!found && ordinary_end < capacity) {
        found = widen_steps<true>(k, src, dst, i, capacity, v, zeros);
        _mm_sfence();
    }
    if (!found) {
        if (i == capacity) return i;
        zeros = load_step(src + i, static_cast<unsigned>(capacity - i), v);
    }
    return i + widen_last(k, v, zeros, dst + i, static_cast<unsigned>(capacity - i < 64 ? capacity - i : 64));
}

// A short source is converted at one look at its first 64 bytes.  A longer
// one goes on in steps of 64 bytes, the zero sought in each as it is
// converted, so that the source is read once.
LANGFUNC_AVX512 inline int widen_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    const Constants k = constants();
    __m512i v = _mm512_setzero_si512();
    const unsigned first = capacity < 64 ? static_cast<unsigned>(capacity) : 64;
    const __mmask64 zeros = load_step(src, first, v);
    if (!_kortestz_mask64_u8(zeros, zeros) || static_cast<int>(first) == capacity)
        return widen_last(k, v, zeros, dst, first);
    widen_block<false>(k, v, dst);
    return long_way<widen_steps_on>(src, dst, capacity);
}

// The measure of a zero-terminated source (a capacity of 0), the SSE2 way,
// up to and including the zero and no more than `limit`.
LANGFUNC_LONG_WAY int measured_length(const uint8_t* src, WCHAR*, int limit)
{
    return sse2::terminated_length(src, limit);
}

LANGFUNC_AVX512 inline int terminated_length(const uint8_t* src, int limit)
{
    return long_way<measured_length>(src, nullptr, limit);
}

}  // namespace

// The kernels above, inlined: their short ways are a few dozen
// instructions, and their long ways functions of their own.
LANGFUNC_AVX512 int LANGFUNC_STDCALL multi_byte_to_wide_char(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr,
                                                             int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar)
{
    return widen_call<terminated_length, widen_counted, widen_terminated>(
        CodePage, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar);
}

}  // namespace langfunc::avx512
