// A table of 128 bytes looked up 32 lanes at a time with AVX2: eight rows of
// 16 for VPSHUFB, which looks up 16 places at a time.
//
// Each row is held as a delta, XORed with the row before it, so that the XOR
// of the deltas up to a row is that row.  A lane's index counts the places
// from the first row: VPSHUFB looks up its low four bits in each row while
// the index goes down by 16 a row with signed saturation, so that a lane
// drops out (turns negative, which VPSHUFB answers with 0) after its own
// row, and the XOR of the deltas it took part in is its own entry.  A lane
// whose index starts negative gets 0.
#ifndef LANGFUNC_ROW_LOOKUP_H
#define LANGFUNC_ROW_LOOKUP_H

#include <immintrin.h>
#include <stdint.h>

#include "instruction_set.h"

namespace langfunc {

// Each delta is held twice, once for each 128-bit lane, so that it comes to a
// register by one load.
struct alignas(32) RowDeltas {
    uint8_t deltas[8][32];
};

// The deltas of the table whose entry at place k of row r is `entry(r, k)`.
template <class Entry>
constexpr RowDeltas make_row_deltas(Entry entry)
{
    RowDeltas made{};
    for (int r = 0; r < 8; ++r) {
        for (int k = 0; k < 16; ++k) {
            const auto delta = static_cast<uint8_t>(entry(r, k) ^ (r == 0 ? 0 : entry(r - 1, k)));
            made.deltas[r][k] = delta;
            made.deltas[r][16 + k] = delta;
        }
    }
    return made;
}

namespace avx2 {

LANGFUNC_AVX2_INLINE __m256i load_row(const uint8_t* row)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(row));
}

// Each lane's entry from row kFirstRow on, the index counting from that
// row's first place.  `first_row` is row kFirstRow itself (twice), which is
// the delta of row 0.  `row_width` holds 16 in every byte.  kChain keeps the
// XORs a chain in the compiler's sight, one row after the other: regrouped
// as a tree, they hold more values than the eight vector registers of the
// 32-bit build.
template <int kFirstRow, bool kChain>
LANGFUNC_AVX2_INLINE __m256i look_up_rows(const RowDeltas& table, const uint8_t* first_row, __m256i index,
                                          __m256i row_width)
{
    __m256i entries = _mm256_shuffle_epi8(load_row(first_row), index);
#pragma GCC unroll 8
    for (int k = kFirstRow + 1; k < 8; ++k) {
        if constexpr (kChain) __asm__(""
                                      : "+x"(entries));
        index = _mm256_subs_epi8(index, row_width);
        entries = _mm256_xor_si256(entries, _mm256_shuffle_epi8(load_row(table.deltas[k]), index));
    }
    if constexpr (kChain) __asm__(""
                                  : "+x"(entries));
    return entries;
}

}  // namespace avx2

}  // namespace langfunc

#endif
