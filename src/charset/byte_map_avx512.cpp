#include "byte_map_avx512.h"

#include <immintrin.h>

#include "../base/instruction_set.h"
#include "../base/lanes_avx512.h"
#include "../base/streaming_avx512.h"

namespace langfunc::avx512 {
namespace {

// The table's four quarters of 64 entries.
struct Quarters {
    __m512i q0, q1, q2, q3;
};

LANGFUNC_AVX512_INLINE Quarters quarters_of(const ByteTable& table)
{
    const auto* entries = reinterpret_cast<const __m512i*>(table.entry);
    return {_mm512_loadu_si512(entries), _mm512_loadu_si512(entries + 1), _mm512_loadu_si512(entries + 2),
            _mm512_loadu_si512(entries + 3)};
}

// The entries of the 64 bytes of `v`: VPERMI2B reads the low seven bits of
// each byte, so each half of the table answers every byte.
LANGFUNC_AVX512_INLINE __m512i map_block(const Quarters& t, __m512i v)
{
    const __m512i lower = _mm512_permutex2var_epi8(t.q0, v, t.q1);
    const __m512i upper = _mm512_permutex2var_epi8(t.q2, v, t.q3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), lower, upper);
}

// The blocks of 64 from byte `i` on while 64 bytes are left; returns where
// they end.
template <bool kStream>
LANGFUNC_AVX512_INLINE size_t map_blocks(const Quarters& t, const uint8_t* src, uint8_t* dst, size_t i, size_t n)
{
    for (; n - i >= 64; i += 64) store64<kStream>(dst + i, map_block(t, _mm512_loadu_si512(src + i)));
    return i;
}

bool apart(const uint8_t* src, const uint8_t* dst, size_t n)
{
    return src + n <= dst || dst + n <= src;
}

// A block of the string that lies in one page (aligned, or the lanes of a
// mask up to a boundary), which may reach past the zero.
LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS inline __m512i load_aligned(const uint8_t* at)
{
    return _mm512_load_si512(at);
}

LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS inline __m512i load_head(const uint8_t* at, __mmask64 lanes)
{
    return _mm512_maskz_loadu_epi8(lanes, at);
}

// The aligned blocks of the string from byte `i` on, mapped while no zero
// is in them, at most up to byte `end`; returns where they stopped, with
// the block there in `v` and its zeros in `zeros` (none when it stopped at
// `end`).
template <bool kStream>
LANGFUNC_AVX512_INLINE size_t map_until_zero(const Quarters& t, const uint8_t* src, uint8_t* dst, size_t i,
                                             size_t end, __m512i& v, __mmask64& zeros)
{
    for (; i < end; i += 64) {
        v = load_aligned(src + i);
        zeros = _mm512_testn_epi8_mask(v, v);
        if (!_kortestz_mask64_u8(zeros, zeros)) break;
        store64<kStream>(dst + i, map_block(t, v));
    }
    return i;
}

}  // namespace

// The blocks of 64 from the target's first 64-byte boundary on, then the
// first and the last 64 bytes again, both read before anything was written,
// so that in place they are mapped from the source and rewrite what the
// blocks wrote with the same bytes.  Blocks that each lie in one cache line
// measured 1.6 times as fast in place as blocks across two, from a buffer
// just written.  Up to 64 bytes take map_few.  A long
// target apart from its source is streamed; in place, reading the source
// has brought the target's lines into the cache already, and streaming them
// measured no faster.
LANGFUNC_AVX512 void map_buffer(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n)
{
    if (n <= 64) return map_few(table, src, dst, n);
    const Quarters t = quarters_of(table);
    const __m512i first = _mm512_loadu_si512(src);
    const __m512i last = _mm512_loadu_si512(src + n - 64);
    const size_t aligned = bytes_to_alignment(dst, 64);
    size_t i;
    if (worth_streaming(n, n) && apart(src, dst, n)) {
        i = map_blocks<true>(t, src, dst, aligned, n);
        _mm_sfence();
    } else {
        i = map_blocks<false>(t, src, dst, aligned, n);
    }
    _mm512_storeu_si512(dst, map_block(t, first));
    if (i < n) _mm512_storeu_si512(dst + n - 64, map_block(t, last));
}

LANGFUNC_AVX512 void map_few_apart(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n)
{
    const __mmask64 lanes = byte_lanes_below(static_cast<unsigned>(n));
    _mm512_mask_storeu_epi8(dst, lanes, map_block(table, _mm512_maskz_loadu_epi8(lanes, src)));
}

// The bytes up to the source's next 64-byte boundary go through a mask,
// then aligned blocks: neither crosses into another page, so nothing past
// the zero's page is read.  The block with the zero is stored up to it.  A
// target apart from the source is streamed once the bytes mapped so far
// alone would be worth streaming, when its blocks then lie on 64-byte
// boundaries as the source's do.
LANGFUNC_AVX512 size_t map_string(const ByteTable& table, const uint8_t* src, uint8_t* dst)
{
    const Quarters t = quarters_of(table);
    const unsigned head = 64 - static_cast<unsigned>(reinterpret_cast<uintptr_t>(src) & 63);
    const __mmask64 head_lanes = byte_lanes_below(head);
    __m512i v = load_head(src, head_lanes);
    __mmask64 zeros = _mm512_mask_testn_epi8_mask(head_lanes, v, v);
    size_t i = 0;
    if (_kortestz_mask64_u8(zeros, zeros)) {
        _mm512_mask_storeu_epi8(dst, head_lanes, map_block(t, v));
        const bool streams = src != dst && ((reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src)) & 63) == 0;
        i = map_until_zero<false>(t, src, dst, head, streams ? kStreamingFootprint / 2 : SIZE_MAX, v, zeros);
        if (_kortestz_mask64_u8(zeros, zeros)) {
            i = map_until_zero<true>(t, src, dst, i, SIZE_MAX, v, zeros);
            _mm_sfence();
        }
    }
    const unsigned n = first_lane(zeros);
    _mm512_mask_storeu_epi8(dst + i, byte_lanes_below(n), map_block(t, v));
    return i + n;
}

}  // namespace langfunc::avx512
