// The figures that the fast paths were tuned with, in one place: each was
// measured on the benchmark's rows (docs/performance.md), and each says
// what it bounds and why it has its value.
#ifndef LANGFUNC_TUNING_H
#define LANGFUNC_TUNING_H

#include <stddef.h>

namespace langfunc {

// Source plus target bytes from which streaming the target past the caches
// pays (streaming.h): measured on a CPU with 32 MiB of last-level cache,
// 12 MiB went faster with ordinary stores and 24 MiB with streaming ones; a
// smaller cache only moves the point lower.
inline constexpr size_t kStreamingFootprint = size_t{16} << 20;

// A streamed target is written from a cache-line boundary, so that every
// line the streaming stores write is written whole.
inline constexpr size_t kCacheLine = 64;

// Zero search (string_length.h): a source's first elements are read at one
// look, and a long source is sought and converted a piece at a time, while
// the piece is still in the nearest cache.
inline constexpr int kShortSource = 64;        // elements of the first look
inline constexpr int kTerminatedPiece = 4096;  // elements of one piece

// WideCharToMultiByte: the calls of fewer units than kFewUnits take
// narrow_few, which stores a few overlapping blocks and builds no state for
// the long loops; the long loops try to pack kAsciiStep units below 0x80 at
// once, and after an attempt that fails convert the next chunk through the
// index, so that text with letters beyond ASCII in every step pays little
// for the attempt.
inline constexpr int kFewUnits = 64;
inline constexpr int kAsciiStep = 64;
inline constexpr int kSse2NarrowChunk = 512;  // units looked up 16 at a time
inline constexpr int kAvx2NarrowChunk = 256;  // units looked up 32 at a time
// How far ahead of the units being converted the source is asked for: the
// hardware's own prefetching falls behind on long text.
inline constexpr int kSse2NarrowAhead = 1536;  // units, a chunk at a time
inline constexpr int kAvx2NarrowAhead = 1024;  // units, a line a block
// With AVX-512 a block of 64 units reads two lines: 1,024 units ahead read
// long text slower than no prefetching at all, 4,096 fastest (8,192 and
// 16,384 in between).
inline constexpr int kAvx512NarrowAhead = 4096;  // units, two lines a block
// The AVX-512 counted loop stores a block of ASCII as its low bytes, and
// after a block that is not ASCII looks up the rest of a chunk without that
// attempt: an attempt at every block cost text with letters in every block
// 15 to 20% on 16 Mi units, one every 512 units 5 to 7% in the L2 cache,
// one every 2,048 units within the noise, ASCII gaining twice over in the
// cache and a third or more from memory.
inline constexpr int kAvx512NarrowChunk = 2048;  // units looked up 64 at a time

// MultiByteToWideChar with AVX2: a zero-terminated source is converted a
// stretch at a time, and a streamed loop asks for the source this many
// bytes ahead, so that reading it goes on while the vector units convert
// and the stores leave for memory.
inline constexpr int kWidenStretch = 4096;  // bytes
inline constexpr int kWidenAhead = 2048;    // bytes

// The SSE2 byte maps: where dense and sparse blocks alternate, after a chunk
// with kDenseBlocks blocks that took the table, the next kPlainChunks chunks
// take the table loop, and then a chunk is tried block by block again.
inline constexpr size_t kByteMapChunk = 256;  // bytes, 16 blocks
inline constexpr int kDenseBlocks = 3;
inline constexpr int kPlainChunks = 16;

}  // namespace langfunc

#endif
