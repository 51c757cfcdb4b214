// The byte maps with SSE2: 16 bytes at a time where the table's answer is a
// run's offset, the other bytes from the table.  What a block computes is
// derived at compile time from the rule's data (byte_rule.h).
#ifndef LANGFUNC_BYTE_MAP_SSE2_H
#define LANGFUNC_BYTE_MAP_SSE2_H

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "../base/instruction_set.h"
#include "../base/tuning.h"
#include "../base/vector_sse2.h"
#include "byte_map_scalar.h"

namespace langfunc::sse2 {

// The lanes whose byte the table must answer: the bytes of the rule's table
// rows and its single bytes, each range of them (whole rows, or single
// bytes side by side) one test, from the K-th on.
struct ByteRange {
    int first;
    int last;
};

struct TableRanges {
    ByteRange ranges[24];
    unsigned count;
};

template <class Rule>
constexpr TableRanges table_ranges()
{
    TableRanges made{};
    auto add = [&made](int first, int last) {
        if (made.count > 0 && made.ranges[made.count - 1].last + 1 == first)
            made.ranges[made.count - 1].last = last;
        else
            made.ranges[made.count++] = {first, last};
    };
    if constexpr (single_count<Rule>() != 0)
        for (const Single& single : Rule::kSingles) add(single.byte, single.byte);
    for (int row = 0; row < 16; ++row)
        if ((Rule::kTableRows >> row & 1) != 0) add(16 * row, 16 * row + 15);
    return made;
}

template <class Rule>
inline constexpr TableRanges kTableRanges = table_ranges<Rule>();

template <class Rule, unsigned K = 0>
LANGFUNC_SSE2 inline __m128i needs_table(__m128i v)
{
    if constexpr (K == kTableRanges<Rule>.count) {
        return _mm_setzero_si128();
    } else {
        constexpr ByteRange range = kTableRanges<Rule>.ranges[K];
        const __m128i here = range.first == range.last ? _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(range.first)))
                                                       : in_range<range.first, range.last>(v);
        return _mm_or_si128(here, needs_table<Rule, K + 1>(v));
    }
}

// True when every run moves its bytes down; the distances are then
// subtracted, otherwise added.
template <class Rule>
constexpr bool runs_move_down()
{
    for (const Run& run : Rule::kRuns)
        if (run.offset > 0) return false;
    return true;
}

template <class Rule>
constexpr int distance(Run run)
{
    return runs_move_down<Rule>() ? -run.offset : run.offset;
}

// True when no run before the K-th moves its bytes as far as the K-th.
template <class Rule, unsigned K>
constexpr bool first_of_its_distance()
{
    for (unsigned k = 0; k < K; ++k)
        if (distance<Rule>(Rule::kRuns[k]) == distance<Rule>(Rule::kRuns[K])) return false;
    return true;
}

template <class Rule>
inline constexpr unsigned kRunCount = sizeof Rule::kRuns / sizeof Rule::kRuns[0];

// The lanes of the runs from the K-th on that move their bytes by kDistance.
template <class Rule, int kDistance, unsigned K = 0>
LANGFUNC_SSE2 inline __m128i moved_by(__m128i v)
{
    if constexpr (K == kRunCount<Rule>) {
        return _mm_setzero_si128();
    } else if constexpr (distance<Rule>(Rule::kRuns[K]) != kDistance) {
        return moved_by<Rule, kDistance, K + 1>(v);
    } else {
        constexpr Run run = Rule::kRuns[K];
        return _mm_or_si128(in_range<run.first, run.last>(v), moved_by<Rule, kDistance, K + 1>(v));
    }
}

// Each lane's distance: the runs that move as far as one another share one
// mask.
template <class Rule, unsigned K = 0>
LANGFUNC_SSE2 inline __m128i distances(__m128i v)
{
    if constexpr (K == kRunCount<Rule>) {
        return _mm_setzero_si128();
    } else if constexpr (!first_of_its_distance<Rule, K>()) {
        return distances<Rule, K + 1>(v);
    } else {
        constexpr int kDistance = distance<Rule>(Rule::kRuns[K]);
        return _mm_or_si128(offset_where(moved_by<Rule, kDistance>(v), kDistance), distances<Rule, K + 1>(v));
    }
}

// The table's answer for every lane that needs_table does not mark.
template <class Rule>
LANGFUNC_SSE2 inline __m128i shift(__m128i v)
{
    if constexpr (runs_move_down<Rule>()) return _mm_sub_epi8(v, distances<Rule>(v));
    return _mm_add_epi8(v, distances<Rule>(v));
}

// Every block gets the arithmetic answer; then the lanes that need the table
// are written again from a copy of the source block (in place, the source is
// overwritten by then).  Ordinary text seldom has more than two such bytes in
// a block, so two lanes are patched without a branch, a lane that is not
// there writing a spare byte instead: a branch on the byte values would be
// mispredicted too often to pay.  Text that is dense in such bytes (box
// drawing, say) comes in runs, so the branch to the plain table loop for its
// blocks is well predicted.  Returns true when the block took that loop.
template <class Rule>
LANGFUNC_SSE2 inline bool map_block(__m128i v, const uint8_t* src, uint8_t* dst)
{
    constexpr unsigned kNoLane = 1u << 16;  // keeps the lowest-bit search off zero
    unsigned lanes = static_cast<unsigned>(_mm_movemask_epi8(needs_table<Rule>(v)));
    const unsigned beyond_two = lanes & (lanes - 1) & ((lanes & (lanes - 1)) - 1);
    if (beyond_two != 0) {
        scalar::map_buffer<Rule>(src, dst, 16);
        return true;
    }
    const ByteTable& table = Rule::table();
    alignas(16) uint8_t source[16];
    uint8_t spare;
    _mm_store_si128(reinterpret_cast<__m128i*>(source), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), shift<Rule>(v));
    for (int patched = 0; patched < 2; ++patched) {
        const unsigned lane = static_cast<unsigned>(__builtin_ctz(lanes | kNoLane));
        uint8_t* at = lane < 16 ? dst + lane : &spare;
        *at = table[source[lane & 15]];
        lanes &= lanes - 1;
    }
    return false;
}

// Where dense and sparse blocks alternate (text in the other character set,
// say) the choice per block is a guess that fails often: see kDenseBlocks.
template <class Rule>
LANGFUNC_SSE2 void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    size_t i = 0;
    int plain_chunks = 0;
    for (; n - i >= kByteMapChunk; i += kByteMapChunk) {
        if (plain_chunks > 0) {
            --plain_chunks;
            scalar::map_buffer<Rule>(src + i, dst + i, kByteMapChunk);
            continue;
        }
        int dense = 0;
        for (size_t b = i; b < i + kByteMapChunk; b += 16)
            dense += map_block<Rule>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + b)), src + b, dst + b);
        if (dense >= kDenseBlocks) plain_chunks = kPlainChunks;
    }
    for (; n - i >= 16; i += 16)
        map_block<Rule>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), src + i, dst + i);
    scalar::map_buffer<Rule>(src + i, dst + i, n - i);
}

// Bytes are read in aligned blocks once the source is aligned: such a block
// never crosses into the next page, so nothing past the terminator's page is
// ever touched.
template <class Rule>
LANGFUNC_SSE2 LANGFUNC_READS_WHOLE_BLOCKS size_t map_string(const uint8_t* src, uint8_t* dst)
{
    const ByteTable& table = Rule::table();
    size_t i = 0;
    for (; (reinterpret_cast<uintptr_t>(src + i) & 15) != 0; ++i) {
        if (src[i] == 0) return i;
        dst[i] = table[src[i]];
    }
    for (;; i += 16) {
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0) break;
        map_block<Rule>(v, src + i, dst + i);
    }
    for (; src[i] != 0; ++i) dst[i] = table[src[i]];
    return i;
}

}  // namespace langfunc::sse2

#endif
