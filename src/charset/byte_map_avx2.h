// The byte maps with AVX2: 32 bytes a block, the runs' offsets by row
// lookup and arithmetic, the singles by comparison and the table rows by
// VPSHUFB, with no branch on the bytes.  All of it is derived at compile
// time from the rule's data (byte_rule.h).
#ifndef LANGFUNC_BYTE_MAP_AVX2_H
#define LANGFUNC_BYTE_MAP_AVX2_H

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "../base/instruction_set.h"
#include "../base/streaming_avx2.h"
#include "byte_map_scalar.h"
#include "byte_map_sse2.h"

namespace langfunc::avx2 {

// The runs of the rule from the K-th on that move only part of a row, added
// to `mapped`; unrolled at compile time, so that every constant is an
// immediate.
template <class Rule, unsigned K = 0>
LANGFUNC_AVX2_INLINE __m256i add_part_row_runs(__m256i v, __m256i mapped)
{
    if constexpr (K == sizeof Rule::kRuns / sizeof Rule::kRuns[0]) {
        return mapped;
    } else if constexpr (covers_whole_rows(Rule::kRuns[K])) {
        return add_part_row_runs<Rule, K + 1>(v, mapped);
    } else {
        constexpr Run run = Rule::kRuns[K];
        const __m256i moved = _mm256_add_epi8(v, _mm256_set1_epi8(static_cast<char>(0x80 - run.first)));
        const __m256i inside =
            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-0x80 + run.last - run.first + 1)), moved);
        const __m256i offset = _mm256_and_si256(inside, _mm256_set1_epi8(static_cast<char>(run.offset)));
        return add_part_row_runs<Rule, K + 1>(v, _mm256_add_epi8(mapped, offset));
    }
}

// The rule's single bytes from the K-th on added to `mapped` as offsets
// where `v` holds them: a comparison, a mask and an add each, which any
// vector port runs, where a table row of their own would take a shuffle and
// a blend.  Unrolled at compile time, as add_part_row_runs.
template <class Rule, unsigned K = 0>
LANGFUNC_AVX2_INLINE __m256i add_singles(__m256i v, __m256i mapped)
{
    if constexpr (K == single_count<Rule>()) {
        return mapped;
    } else {
        constexpr Single single = Rule::kSingles[K];
        const __m256i here = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(single.byte)));
        const __m256i offset = _mm256_set1_epi8(static_cast<char>(single.answer - single.byte));
        return add_singles<Rule, K + 1>(v, _mm256_add_epi8(mapped, _mm256_and_si256(here, offset)));
    }
}

// The table's answer for a byte of the rule's table rows among the kCount
// rows from kFirst: each row looked up by the byte's low four bits
// (`low`), then the rows halved in a tree of blends on the byte's bits 4
// to 7, moved to the top of each byte, so that no row needs a comparison
// of its own.  Rows outside kTableRows take no part: their bytes get the
// answer of some other row, which map_block does not use.
template <class Rule, int kFirst = 0, int kCount = 16>
LANGFUNC_AVX2_INLINE __m256i blend_table_rows(__m256i v, __m256i low)
{
    if constexpr (kCount == 1) {
        const auto* entries = reinterpret_cast<const __m128i*>(Rule::table().entry + 16 * kFirst);
        return _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(entries)), low);
    } else {
        constexpr int kHalf = kCount / 2;
        if constexpr (!has_table_rows<Rule>(kFirst + kHalf, kHalf)) {
            return blend_table_rows<Rule, kFirst, kHalf>(v, low);
        } else if constexpr (!has_table_rows<Rule>(kFirst, kHalf)) {
            return blend_table_rows<Rule, kFirst + kHalf, kHalf>(v, low);
        } else {
            constexpr int kBit = kHalf == 1 ? 4 : kHalf == 2 ? 5
                                              : kHalf == 4   ? 6
                                                             : 7;
            // One half, then the other, then the bit: in this order the
            // tree keeps few values live.
            const __m256i lower_half = blend_table_rows<Rule, kFirst, kHalf>(v, low);
            const __m256i upper_half = blend_table_rows<Rule, kFirst + kHalf, kHalf>(v, low);
            const __m256i upper = kBit == 7 ? v : _mm256_slli_epi16(v, 7 - kBit);
            return _mm256_blendv_epi8(lower_half, upper_half, upper);
        }
    }
}

// One VPSHUFB table indexed by row: 0x80 for each row in kTableRows, and
// for every other row the distance that a run moves it as a whole, or zero,
// which is below 0x80.  So one lookup gives both the offset of the row and,
// in its top bit, the choice of the table rows' answer.
struct RowLanes {
    alignas(16) uint8_t lanes[16];
};

template <class Rule>
constexpr RowLanes row_entries()
{
    RowLanes entries{};
    for (const Run& run : Rule::kRuns) {
        if (!covers_whole_rows(run)) continue;
        for (int r = run.first / 16; r <= run.last / 16; ++r)
            entries.lanes[r] = static_cast<uint8_t>(distance_of<Rule>(run));
    }
    for (int r = 0; r < 16; ++r)
        if ((Rule::kTableRows >> r & 1) != 0) entries.lanes[r] = 0x80;
    return entries;
}

template <class Rule>
inline constexpr RowLanes kRowEntries = row_entries<Rule>();

LANGFUNC_AVX2_INLINE __m256i row_lookup(const RowLanes& table, __m256i row)
{
    return _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table.lanes))),
                               row);
}

// The table's answer for the 32 bytes of `v`: the runs' offsets (by row
// for the runs of whole rows, by arithmetic for the others), and for the
// bytes of the table rows the rows' answer.
template <class Rule>
LANGFUNC_AVX2_INLINE __m256i map_block(__m256i v)
{
    static_assert(whole_row_runs_fit<Rule>(), "the runs of whole rows must move one way, by less than 0x80");
    static_assert(singles_outside_runs<Rule>(), "a single byte must lie outside the runs");
    const __m256i low_bits = _mm256_set1_epi8(0x0F);
    // The rows' answer first, the row number after it: fewer values are
    // live at once, which the eight registers of x86 need.
    const __m256i looked_up = blend_table_rows<Rule>(v, _mm256_and_si256(v, low_bits));
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(v, 4), low_bits);
    const __m256i entry = row_lookup(kRowEntries<Rule>, row);
    __m256i moved = whole_rows_move_down<Rule>() ? _mm256_sub_epi8(v, entry) : _mm256_add_epi8(v, entry);
    moved = add_singles<Rule>(v, add_part_row_runs<Rule>(v, moved));
    return _mm256_blendv_epi8(moved, looked_up, entry);
}

template <class Rule>
LANGFUNC_AVX2 inline __m128i map_block(__m128i v)
{
    return _mm256_castsi256_si128(map_block<Rule>(_mm256_castsi128_si256(v)));
}

// Two blocks of `size` bytes, the first and the last of the n bytes, both
// read before either is written, so that in place the bytes they share are
// mapped once, from the source.
template <class Rule, int kSize>
LANGFUNC_AVX2 inline void map_ends(const uint8_t* src, uint8_t* dst, size_t n)
{
    __m128i first, last;
    if constexpr (kSize == 16) {
        first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 16));
    } else if constexpr (kSize == 8) {
        first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
        last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + n - 8));
    } else {
        uint32_t a, b;
        __builtin_memcpy(&a, src, 4);
        __builtin_memcpy(&b, src + n - 4, 4);
        first = _mm_cvtsi32_si128(static_cast<int>(a));
        last = _mm_cvtsi32_si128(static_cast<int>(b));
    }
    const __m128i mapped_first = map_block<Rule>(first), mapped_last = map_block<Rule>(last);
    if constexpr (kSize == 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16), mapped_last);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), mapped_first);
    } else if constexpr (kSize == 8) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + n - 8), mapped_last);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), mapped_first);
    } else {
        const uint32_t a = static_cast<uint32_t>(_mm_cvtsi128_si32(mapped_first));
        const uint32_t b = static_cast<uint32_t>(_mm_cvtsi128_si32(mapped_last));
        __builtin_memcpy(dst + n - 4, &b, 4);
        __builtin_memcpy(dst, &a, 4);
    }
}

// The blocks of 32 from byte `i` on while 32 bytes are left, streamed or
// stored; returns where they end.
template <class Rule, bool kStream>
LANGFUNC_AVX2 inline size_t map_blocks(const uint8_t* src, uint8_t* dst, size_t i, size_t n)
{
    for (; n - i >= 32; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        store32<kStream>(dst + i, map_block<Rule>(v));
    }
    return i;
}

inline bool apart(const uint8_t* src, const uint8_t* dst, size_t n)
{
    return src + n <= dst || dst + n <= src;
}

// Whole blocks of 32, then the last 32 bytes again (read before anything
// was written, so that in place they are mapped from the source).  Fewer
// than 32 bytes take two blocks of 16, 8 or 4 that overlap.  A long target
// apart from its source is streamed from its first 32-byte boundary on,
// after a first block stored the ordinary way (with the same bytes where
// the two meet); in place, reading the source has brought the target's
// lines into the cache already.
template <class Rule>
LANGFUNC_AVX2_INLINE void map_counted_bytes(const uint8_t* src, uint8_t* dst, size_t n)
{
    if (n < 32) {
        if (n >= 16) return map_ends<Rule, 16>(src, dst, n);
        if (n >= 8) return map_ends<Rule, 8>(src, dst, n);
        if (n >= 4) return map_ends<Rule, 4>(src, dst, n);
        return scalar::map_buffer<Rule>(src, dst, n);
    }
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + n - 32));
    size_t i;
    if (worth_streaming(n, n) && apart(src, dst, n)) {
        map_blocks<Rule, false>(src, dst, 0, 32);
        i = map_blocks<Rule, true>(src, dst, bytes_to_alignment(dst, 32), n);
        sse2::end_streaming();
    } else {
        i = map_blocks<Rule, false>(src, dst, 0, n);
    }
    if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 32), map_block<Rule>(last));
}

template <class Rule>
LANGFUNC_AVX2 void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    map_counted_bytes<Rule>(src, dst, n);
}

// The same for a string's map, returning the count it passes on, so that
// the string map ends in a jump here and keeps no frame for the count.
template <class Rule>
LANGFUNC_AVX2 size_t map_counted(const uint8_t* src, uint8_t* dst, size_t n)
{
    map_counted_bytes<Rule>(src, dst, n);
    return n;
}

// A short string's zero is found at one look at its first 64 bytes, when
// they lie in one page; a longer one goes the SSE2 way.
template <class Rule>
LANGFUNC_AVX2 LANGFUNC_READS_WHOLE_BLOCKS size_t map_string(const uint8_t* src, uint8_t* dst)
{
    if (within_one_page(src, 64)) {
        const __m256i zero = _mm256_setzero_si256();
        const auto* blocks = reinterpret_cast<const __m256i*>(src);
        const uint32_t low = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(blocks), zero)));
        const uint32_t high = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(blocks + 1), zero)));
        if ((low | high) != 0) {
            const size_t n = low != 0 ? __builtin_ctz(low) : 32 + __builtin_ctz(high);
            return map_counted<Rule>(src, dst, n);
        }
    }
    return sse2::map_string<Rule>(src, dst);
}

}  // namespace langfunc::avx2

#endif
