// Mapping bytes through a 256-entry table with AVX-512: 64 bytes a block.
// The whole table sits in four registers, and two VPERMI2B, each a lookup
// in 128 entries, give every byte its entry from the lower and from the upper
// half; the byte's top bit picks one.  So any table maps the same way, with
// no rule about its runs, and the answer is the table's for every byte.
#ifndef LANGFUNC_BYTE_MAP_AVX512_H
#define LANGFUNC_BYTE_MAP_AVX512_H

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "../base/byte_table.h"
#include "../base/instruction_set.h"
#include "../base/lanes_avx512.h"
#include "../base/vector.h"

// GCC 12's headers build the plain casts between vector widths from an
// "undefined" vector, which its own uninitialized-use check then reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace langfunc::avx512 {

// Maps exactly `n` bytes; `src` may equal `dst`.
void map_buffer(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n);

// Maps the bytes before the first zero byte of `src` and returns their count;
// the zero itself is not written.  `src` may equal `dst`.  Reads nothing past
// the zero's page.
size_t map_string(const ByteTable& table, const uint8_t* src, uint8_t* dst);

// The table's entries of the 64 bytes of `v`, the table read from memory:
// the short calls load it as they use it, so that no quarter of it waits
// in a register, which the 32-bit build has eight of.
LANGFUNC_AVX512_INLINE __m512i map_block(const ByteTable& table, __m512i v)
{
    const auto* quarters = reinterpret_cast<const __m512i*>(table.entry);
    const __m512i lower = _mm512_permutex2var_epi8(_mm512_load_si512(quarters), v, _mm512_load_si512(quarters + 1));
    const __m512i upper = _mm512_permutex2var_epi8(_mm512_load_si512(quarters + 2), v, _mm512_load_si512(quarters + 3));
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), lower, upper);
}

// Two blocks of `kSize` bytes (32, 16, 8 or 4), the first and the last of
// the n bytes, in one vector: both are read before either is written, so
// that in place the bytes they share are mapped once, from the source, and
// one lookup maps both.
template <int kSize>
LANGFUNC_AVX512_INLINE void map_ends(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n)
{
    const uint8_t* last = src + n - kSize;
    uint8_t* last_dst = dst + n - kSize;
    if constexpr (kSize == 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last));
        const __m512i mapped = map_block(table, _mm512_inserti64x4(_mm512_castsi256_si512(a), b, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(last_dst), _mm512_extracti64x4_epi64(mapped, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm512_castsi512_si256(mapped));
    } else if constexpr (kSize == 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        const __m512i mapped = map_block(table, _mm512_castsi256_si512(_mm256_set_m128i(b, a)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last_dst), _mm512_extracti32x4_epi32(mapped, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm512_castsi512_si128(mapped));
    } else if constexpr (kSize == 8) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(last));
        const __m128i mapped = _mm512_castsi512_si128(map_block(table, _mm512_castsi128_si512(_mm_unpacklo_epi64(a, b))));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(last_dst), _mm_unpackhi_epi64(mapped, mapped));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), mapped);
    } else {
        uint32_t a, b;
        __builtin_memcpy(&a, src, 4);
        __builtin_memcpy(&b, last, 4);
        const __m128i pair = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
        const __m128i mapped = _mm512_castsi512_si128(map_block(table, _mm512_castsi128_si512(pair)));
        a = static_cast<uint32_t>(_mm_cvtsi128_si32(mapped));
        b = static_cast<uint32_t>(_mm_extract_epi32(mapped, 1));
        __builtin_memcpy(last_dst, &b, 4);
        __builtin_memcpy(dst, &a, 4);
    }
}

// Up to 64 bytes.  From 4 on, two blocks that overlap, stored whole: a
// masked store measured half as fast on short calls in place, where the
// next call reads the bytes just after it.  Fewer than 4 one at a time.
LANGFUNC_AVX512_INLINE void map_few(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n)
{
    if (n >= 32) return map_ends<32>(table, src, dst, n);
    if (n >= 16) return map_ends<16>(table, src, dst, n);
    if (n >= 8) return map_ends<8>(table, src, dst, n);
    if (n >= 4) return map_ends<4>(table, src, dst, n);
    for (size_t k = 0; k < n; ++k) dst[k] = table[src[k]];
}

// In place, the table's entries of the first `n` (below 64) bytes of `v`,
// which was read from `dst`: from 8 on stored as two blocks that overlap,
// the second moved down to its place by a permute, so that the string is
// not read again; fewer one at a time.
LANGFUNC_AVX512_INLINE void map_first_in_place(const ByteTable& table, __m512i v, uint8_t* dst, unsigned n)
{
    const __m512i mapped = map_block(table, v);
    const __m512i lanes = _mm512_load_si512(kLaneNumbers.lanes);
    if (n >= 32) {
        const __m512i moved = _mm512_add_epi8(lanes, _mm512_set1_epi8(static_cast<char>(n - 32)));
        const __m512i tail = _mm512_permutexvar_epi8(moved, mapped);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 32), _mm512_castsi512_si256(tail));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm512_castsi512_si256(mapped));
    } else if (n >= 16) {
        const __m256i low = _mm512_castsi512_si256(mapped);
        const __m256i moved = _mm256_add_epi8(_mm512_castsi512_si256(lanes), _mm256_set1_epi8(static_cast<char>(n - 16)));
        const __m256i tail = _mm256_permutexvar_epi8(moved, low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16), _mm256_castsi256_si128(tail));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(low));
    } else if (n >= 8) {
        const __m128i low = _mm512_castsi512_si128(mapped);
        const __m128i moved = _mm_add_epi8(_mm512_castsi512_si128(lanes), _mm_set1_epi8(static_cast<char>(n - 8)));
        const __m128i tail = _mm_permutexvar_epi8(moved, low);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + n - 8), tail);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), low);
    } else {
        for (unsigned k = 0; k < n; ++k) dst[k] = table[dst[k]];
    }
}

// Up to 64 bytes into another target, through one masked load and one
// masked store: there no following read waits for the store, and it
// measured 1.2 to 1.8 times as fast as map_few.  Out of line: inlined, it
// made the in-place calls beside it slower in the 32-bit build.
void map_few_apart(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n);

// The two for the table of a byte-map rule (byte_rule.h).  Up to 64 bytes
// in place are mapped here, inlined into the export's kernel, with the
// table's address a constant.
template <class Rule>
LANGFUNC_AVX512 void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    if (n > 64) return map_buffer(Rule::table(), src, dst, n);
    if (src != dst) return map_few_apart(Rule::table(), src, dst, n);
    map_few(Rule::table(), src, dst, n);
}

// A short string's zero is found at one look at its first 64 bytes, when
// they lie in one page, and the bytes before it are mapped here from the
// block just read: into another target through a mask, which measured 1.3
// to 1.5 times as fast as plain stores; in place by map_first_in_place,
// whose plain stores a following call's read does not wait for (it
// measured 1.3 to 1.6 times as fast as map_few, which reads the string
// again).  A longer string, or one whose first 64
// bytes reach into the next page, takes the blocks of map_string.
template <class Rule>
LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS size_t map_string(const uint8_t* src, uint8_t* dst)
{
    if (within_one_page(src, 64)) {
        const __m512i v = _mm512_loadu_si512(src);
        const __mmask64 zeros = _mm512_testn_epi8_mask(v, v);
        if (!_kortestz_mask64_u8(zeros, zeros)) {
            const unsigned n = first_lane(zeros);
            if (src == dst) map_first_in_place(Rule::table(), v, dst, n);
            else _mm512_mask_storeu_epi8(dst, byte_lanes_below(n), map_block(Rule::table(), v));
            return n;
        }
    }
    return map_string(Rule::table(), src, dst);
}

}  // namespace langfunc::avx512

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
