// Mapping bytes through a 256-entry table: byte by byte on every CPU, 16 at a
// time with SSE2 where the answer can be had by arithmetic.
//
// Each table this module maps through sends whole ranges of bytes to a
// constant offset of themselves (ASCII letters by 0x20, the Cyrillic rows by
// 0x10, 0x20 or 0x40).  A rule names its table and, in its member Sse2, two
// operations on a block of 16 bytes: `needs_table` marks the lanes whose byte
// lies outside those ranges, `shift` gives the table's answer for every other
// lane.  A block is mapped in a few vector instructions and its marked lanes
// are then looked up in the table (a block with many goes through the table
// byte by byte), so the answer is the table's for every byte.
#ifndef LANGFUNC_BYTE_MAP_H
#define LANGFUNC_BYTE_MAP_H

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "../module/byte_table.h"
#include "../module/instruction_set.h"

namespace langfunc {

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

// Maps exactly `n` bytes; `src` may equal `dst`.  Reads and writes nothing
// outside the n bytes.
template <class Rule>
inline void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    switch (ActiveInstructionSet()) {
    case InstructionSet::Avx2:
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
    case InstructionSet::Avx2:
    case InstructionSet::Sse2: return sse2::map_string<Rule>(src, dst);
    default: return map_string_by_table<Rule>(src, dst);
    }
}

}  // namespace langfunc

#endif
