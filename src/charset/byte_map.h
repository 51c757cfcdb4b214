// Mapping bytes through a 256-entry table: byte by byte on every CPU, 16 at a
// time with SSE2 where the answer can be had by arithmetic, 32 at a time
// with AVX2 throughout.
//
// Each table this module maps through sends whole ranges of bytes to a
// constant offset of themselves (ASCII letters by 0x20, the Cyrillic rows by
// 0x10, 0x20 or 0x40).  A rule names its table and, in its member Sse2, two
// operations on a block of 16 bytes: `needs_table` marks the lanes whose byte
// lies outside those ranges, `shift` gives the table's answer for every other
// lane.  A block is mapped in a few vector instructions and its marked lanes
// are then looked up in the table (a block with many goes through the table
// byte by byte), so the answer is the table's for every byte.
//
// For AVX2 a rule gives the same as data: `kRuns`, the ranges that move by a
// constant; optionally `kSingles`, a few bytes with answers of their own in
// rows that the runs map otherwise; and `kTableRows`, one bit for each row of
// 16 bytes (the byte's high four bits) in which any other byte changes.  A
// block gets the runs' offsets (looked up by row for a run of whole rows, by
// arithmetic for the others) and the singles' by comparison, and the bytes
// of the table rows the row of the table itself, looked up by their low four
// bits (VPSHUFB), with no branch on the bytes.
#ifndef LANGFUNC_BYTE_MAP_H
#define LANGFUNC_BYTE_MAP_H

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "../module/byte_table.h"
#include "../module/instruction_set.h"
#include "../module/streaming.h"

namespace langfunc {

// Bytes first..last map to themselves plus `offset`.
struct Run {
    int first;
    int last;
    int offset;
};

// One byte that maps to `answer` inside a row that the runs map otherwise.
struct Single {
    int byte;
    int answer;
};

template <class Rule>
inline void map_bytes_by_table(const uint8_t* src, uint8_t* dst, size_t n)
{
    const ByteTable& table = Rule::table();
    for (size_t i = 0; i < n; ++i) dst[i] = table[src[i]];
}

template <class Rule>
inline size_t map_string_by_table(const uint8_t* src, uint8_t* dst)
{
    const ByteTable& table = Rule::table();
    size_t i = 0;
    for (; src[i] != 0; ++i) dst[i] = table[src[i]];
    return i;
}

namespace sse2 {

// All-ones in each lane whose byte lies in First..Last: moving First to -128
// turns the unsigned range test into one signed comparison.
template <int First, int Last>
LANGFUNC_SSE2 inline __m128i in_range(__m128i v)
{
    static_assert(0 <= First && First <= Last && Last <= 0xFF && Last - First < 0xFF);
    const __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - First)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-0x80 + Last - First + 1)));
}

// `offset` in the lanes of `mask`, zero elsewhere.
LANGFUNC_SSE2 inline __m128i offset_where(__m128i mask, int offset)
{
    return _mm_and_si128(mask, _mm_set1_epi8(static_cast<char>(offset)));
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
    unsigned lanes = static_cast<unsigned>(_mm_movemask_epi8(Rule::Sse2::needs_table(v)));
    const unsigned beyond_two = lanes & (lanes - 1) & ((lanes & (lanes - 1)) - 1);
    if (beyond_two != 0) {
        map_bytes_by_table<Rule>(src, dst, 16);
        return true;
    }
    const ByteTable& table = Rule::table();
    alignas(16) uint8_t source[16];
    uint8_t spare;
    _mm_store_si128(reinterpret_cast<__m128i*>(source), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), Rule::Sse2::shift(v));
    for (int patched = 0; patched < 2; ++patched) {
        const unsigned lane = static_cast<unsigned>(__builtin_ctz(lanes | kNoLane));
        uint8_t* at = lane < 16 ? dst + lane : &spare;
        *at = table[source[lane & 15]];
        lanes &= lanes - 1;
    }
    return false;
}

// Where dense and sparse blocks alternate (text in the other character set,
// say) the choice per block is a guess that fails often.  So after a chunk
// with several dense blocks the next few chunks take the plain table loop,
// and then a chunk is tried block by block again.
inline constexpr size_t kChunkSize = 256;
inline constexpr int kDenseBlocksPerChunk = 3;  // of 16
inline constexpr int kPlainChunks = 16;

template <class Rule>
LANGFUNC_SSE2 void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    size_t i = 0;
    int plain_chunks = 0;
    for (; n - i >= kChunkSize; i += kChunkSize) {
        if (plain_chunks > 0) {
            --plain_chunks;
            map_bytes_by_table<Rule>(src + i, dst + i, kChunkSize);
            continue;
        }
        int dense = 0;
        for (size_t b = i; b < i + kChunkSize; b += 16)
            dense += map_block<Rule>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + b)), src + b, dst + b);
        if (dense >= kDenseBlocksPerChunk) plain_chunks = kPlainChunks;
    }
    for (; n - i >= 16; i += 16)
        map_block<Rule>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), src + i, dst + i);
    map_bytes_by_table<Rule>(src + i, dst + i, n - i);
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

}  // namespace sse2

namespace avx2 {

// True when the run moves whole rows of 16 bytes (the byte's high four
// bits), so that its offset can be looked up by row.
constexpr bool covers_whole_rows(Run run) { return run.first % 16 == 0 && run.last % 16 == 15; }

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

// The number of the rule's single bytes: none unless it names kSingles.
template <class Rule>
constexpr unsigned single_count()
{
    if constexpr (requires { Rule::kSingles; })
        return sizeof Rule::kSingles / sizeof Rule::kSingles[0];
    else
        return 0;
}

// True when no single byte lies in a run: its offset is added to the byte
// itself.
template <class Rule>
constexpr bool singles_outside_runs()
{
    if constexpr (single_count<Rule>() != 0) {
        for (const Single& single : Rule::kSingles)
            for (const Run& run : Rule::kRuns)
                if (run.first <= single.byte && single.byte <= run.last) return false;
    }
    return true;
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

// True when any of the `count` rows from `first` holds bytes the runs do
// not map.
template <class Rule>
constexpr bool has_table_rows(int first, int count)
{
    return (Rule::kTableRows >> first & ((1u << count) - 1)) != 0;
}

// The table's answer for a byte of the rule's table rows among the kCount
// rows from kFirst: each row looked up by the byte's low four bits
// (`low`), then the rows halved in a tree of blends on the byte's bits 4
// to 7, moved to the top of each byte, so that no row needs a comparison
// of its own.  Rows outside kTableRows take no part: their bytes get the
// answer of some other row, which map_block does not use.
template <class Rule, int kFirst = 0, int kCount = 16>
LANGFUNC_AVX2_INLINE __m256i look_up_rows(__m256i v, __m256i low)
{
    if constexpr (kCount == 1) {
        const auto* entries = reinterpret_cast<const __m128i*>(Rule::table().entry + 16 * kFirst);
        return _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(_mm_loadu_si128(entries)), low);
    } else {
        constexpr int kHalf = kCount / 2;
        if constexpr (!has_table_rows<Rule>(kFirst + kHalf, kHalf)) {
            return look_up_rows<Rule, kFirst, kHalf>(v, low);
        } else if constexpr (!has_table_rows<Rule>(kFirst, kHalf)) {
            return look_up_rows<Rule, kFirst + kHalf, kHalf>(v, low);
        } else {
            constexpr int kBit = kHalf == 1 ? 4 : kHalf == 2 ? 5
                                              : kHalf == 4   ? 6
                                                             : 7;
            // One half, then the other, then the bit: in this order the
            // tree keeps few values live.
            const __m256i lower_half = look_up_rows<Rule, kFirst, kHalf>(v, low);
            const __m256i upper_half = look_up_rows<Rule, kFirst + kHalf, kHalf>(v, low);
            const __m256i upper = kBit == 7 ? v : _mm256_slli_epi16(v, 7 - kBit);
            return _mm256_blendv_epi8(lower_half, upper_half, upper);
        }
    }
}

// The way the runs of whole rows move their bytes: down when any moves
// them down.
template <class Rule>
constexpr bool whole_rows_move_down()
{
    for (const Run& run : Rule::kRuns)
        if (covers_whole_rows(run) && run.offset < 0) return true;
    return false;
}

// How far a run of whole rows moves its bytes, the way they all move.
template <class Rule>
constexpr int distance_of(Run run)
{
    return whole_rows_move_down<Rule>() ? -run.offset : run.offset;
}

// True when every run of whole rows moves the same way, by less than 0x80.
template <class Rule>
constexpr bool whole_row_runs_fit()
{
    for (const Run& run : Rule::kRuns)
        if (covers_whole_rows(run) && (distance_of<Rule>(run) < 0 || distance_of<Rule>(run) >= 0x80)) return false;
    return true;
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
    const __m256i looked_up = look_up_rows<Rule>(v, _mm256_and_si256(v, low_bits));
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
LANGFUNC_AVX2 void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    if (n < 32) {
        if (n >= 16) return map_ends<Rule, 16>(src, dst, n);
        if (n >= 8) return map_ends<Rule, 8>(src, dst, n);
        if (n >= 4) return map_ends<Rule, 4>(src, dst, n);
        return map_bytes_by_table<Rule>(src, dst, n);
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
            map_buffer<Rule>(src, dst, n);
            return n;
        }
    }
    return sse2::map_string<Rule>(src, dst);
}

}  // namespace avx2

// Maps exactly `n` bytes; `src` may equal `dst`.  Reads and writes nothing
// outside the n bytes.
template <class Rule>
inline void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    switch (ActiveInstructionSet()) {
    case InstructionSet::Avx2: return avx2::map_buffer<Rule>(src, dst, n);
    case InstructionSet::Sse2: return sse2::map_buffer<Rule>(src, dst, n);
    default: return map_bytes_by_table<Rule>(src, dst, n);
    }
}

// Maps the bytes before the first zero byte of `src` and returns their count;
// the zero itself is not written.  `src` may equal `dst`.  Reads nothing past
// the page of the zero.
template <class Rule>
inline size_t map_string(const uint8_t* src, uint8_t* dst)
{
    switch (ActiveInstructionSet()) {
    case InstructionSet::Avx2: return avx2::map_string<Rule>(src, dst);
    case InstructionSet::Sse2: return sse2::map_string<Rule>(src, dst);
    default: return map_string_by_table<Rule>(src, dst);
    }
}

}  // namespace langfunc

#endif
