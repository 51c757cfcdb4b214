#include "byte_map_avx512.h"

#include <immintrin.h>

#include "../base/instruction_set.h"
#include "../base/lanes_avx512.h"
#include "../base/streaming.h"

// GCC 12's headers build the plain casts between vector widths from an
// "undefined" vector, which its own uninitialized-use check then reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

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

// Two blocks of `kSize` bytes (32, 16, 8 or 4), the first and the last of
// the n bytes, in one vector: both are read before either is written, so
// that in place the bytes they share are mapped once, from the source, and
// one lookup maps both.
template <int kSize>
LANGFUNC_AVX512_INLINE void map_ends(const Quarters& t, const uint8_t* src, uint8_t* dst, unsigned n)
{
    const uint8_t* last = src + n - kSize;
    uint8_t* last_dst = dst + n - kSize;
    if constexpr (kSize == 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last));
        const __m512i mapped = map_block(t, _mm512_inserti64x4(_mm512_castsi256_si512(a), b, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(last_dst), _mm512_extracti64x4_epi64(mapped, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm512_castsi512_si256(mapped));
    } else if constexpr (kSize == 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        const __m512i mapped = map_block(t, _mm512_castsi256_si512(_mm256_set_m128i(b, a)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last_dst), _mm512_extracti32x4_epi32(mapped, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm512_castsi512_si128(mapped));
    } else if constexpr (kSize == 8) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(last));
        const __m128i mapped = _mm512_castsi512_si128(map_block(t, _mm512_castsi128_si512(_mm_unpacklo_epi64(a, b))));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(last_dst), _mm_unpackhi_epi64(mapped, mapped));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), mapped);
    } else {
        uint32_t a, b;
        __builtin_memcpy(&a, src, 4);
        __builtin_memcpy(&b, last, 4);
        const __m128i pair = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
        const __m128i mapped = _mm512_castsi512_si128(map_block(t, _mm512_castsi128_si512(pair)));
        a = static_cast<uint32_t>(_mm_cvtsi128_si32(mapped));
        b = static_cast<uint32_t>(_mm_extract_epi32(mapped, 1));
        __builtin_memcpy(last_dst, &b, 4);
        __builtin_memcpy(dst, &a, 4);
    }
}

// Up to 64 bytes.  From 4 on, two blocks that overlap: a masked load and
// store of the same bytes measured half as fast on short calls, in place.
// Fewer than 4 through a mask, which touches no byte beyond them.
LANGFUNC_AVX512_INLINE void map_part(const Quarters& t, const uint8_t* src, uint8_t* dst, unsigned n)
{
    if (n == 64) return _mm512_storeu_si512(dst, map_block(t, _mm512_loadu_si512(src)));
    if (n >= 32) return map_ends<32>(t, src, dst, n);
    if (n >= 16) return map_ends<16>(t, src, dst, n);
    if (n >= 8) return map_ends<8>(t, src, dst, n);
    if (n >= 4) return map_ends<4>(t, src, dst, n);
    const __mmask64 lanes = byte_lanes_below(n);
    _mm512_mask_storeu_epi8(dst, lanes, map_block(t, _mm512_maskz_loadu_epi8(lanes, src)));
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

// A block of the string that lies in one page (aligned, the lanes of a
// mask up to a boundary, or 64 bytes seen to lie in one), which may reach
// past the zero.
LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS inline __m512i load_aligned(const uint8_t* at)
{
    return _mm512_load_si512(at);
}

LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS inline __m512i load_whole(const uint8_t* at)
{
    return _mm512_loadu_si512(at);
}

LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS inline __m512i load_head(const uint8_t* at, __mmask64 lanes)
{
    return _mm512_maskz_loadu_epi8(lanes, at);
}

}  // namespace

// The blocks of 64 from the target's first 64-byte boundary on, then the
// first and the last 64 bytes again, both read before anything was written,
// so that in place they are mapped from the source and rewrite what the
// blocks wrote with the same bytes.  Blocks that each lie in one cache line
// measured 1.6 times as fast in place as blocks across two, from a buffer
// just written.  Up to 64 bytes take one block through a mask.  A long
// target apart from its source is streamed; in place, reading the source
// has brought the target's lines into the cache already, and streaming them
// measured no faster.
LANGFUNC_AVX512 void map_buffer(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n)
{
    const Quarters t = quarters_of(table);
    if (n <= 64) return map_part(t, src, dst, static_cast<unsigned>(n));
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

// A short string's zero is found at one look at its first 64 bytes, when
// they lie in one page.  Otherwise the bytes up to the source's next 64-byte
// boundary go through a mask, then aligned blocks: neither crosses into
// another page, so nothing past the zero's page is read.  The block with
// the zero is stored up to it.
LANGFUNC_AVX512 size_t map_string(const ByteTable& table, const uint8_t* src, uint8_t* dst)
{
    const Quarters t = quarters_of(table);
    if (within_one_page(src, 64)) {
        const __m512i v = load_whole(src);
        const __mmask64 zeros = _mm512_testn_epi8_mask(v, v);
        if (!_kortestz_mask64_u8(zeros, zeros)) {
            const unsigned n = first_lane(zeros);
            map_part(t, src, dst, n);
            return n;
        }
    }
    const unsigned head = 64 - static_cast<unsigned>(reinterpret_cast<uintptr_t>(src) & 63);
    const __mmask64 head_lanes = byte_lanes_below(head);
    __m512i v = load_head(src, head_lanes);
    __mmask64 zeros = _mm512_mask_testn_epi8_mask(head_lanes, v, v);
    size_t i = 0;
    if (_kortestz_mask64_u8(zeros, zeros)) {
        _mm512_mask_storeu_epi8(dst, head_lanes, map_block(t, v));
        for (i = head;; i += 64) {
            v = load_aligned(src + i);
            zeros = _mm512_testn_epi8_mask(v, v);
            if (!_kortestz_mask64_u8(zeros, zeros)) break;
            _mm512_storeu_si512(dst + i, map_block(t, v));
        }
    }
    const unsigned n = first_lane(zeros);
    _mm512_mask_storeu_epi8(dst + i, byte_lanes_below(n), map_block(t, v));
    return i + n;
}

}  // namespace langfunc::avx512
