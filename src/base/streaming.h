// Stores that bypass the caches, for targets too large to stay in them.
//
// An ordinary store first reads its cache line from memory, so a long
// conversion that writes a new target moves each target line twice and
// pushes its own source out of the caches.  A non-temporal store writes the
// line whole, without reading it, and leaves the caches to the source.  It
// only pays once source and target together outgrow the caches: below that,
// the target is still in the cache when the host reads it.  So the long
// loops stream their stores from kStreamingFootprint bytes on, and from an
// aligned target address, and end every streamed run with a store fence,
// so that the host (or another thread it signals) sees every unit written
// before the export returns, as with ordinary stores.
#ifndef LANGFUNC_STREAMING_H
#define LANGFUNC_STREAMING_H

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "instruction_set.h"
#include "tuning.h"
#include "vector.h"

namespace langfunc {

// True when source and target together reach kStreamingFootprint.
inline bool worth_streaming(size_t source_bytes, size_t target_bytes)
{
    return source_bytes + target_bytes >= kStreamingFootprint;
}

namespace sse2 {

// One block of 16 bytes, streamed (to an aligned address) or stored.
template <bool kStream>
LANGFUNC_SSE2 inline void store16(void* at, __m128i v)
{
    kStream ? _mm_stream_si128(static_cast<__m128i*>(at), v) : _mm_storeu_si128(static_cast<__m128i*>(at), v);
}

// Orders the streamed stores before every later store, as ordinary stores
// are ordered.
LANGFUNC_SSE2 inline void end_streaming()
{
    _mm_sfence();
}

}  // namespace sse2

namespace avx2 {

// One block of 32 bytes, streamed (to an address aligned to 32) or stored.
template <bool kStream>
LANGFUNC_AVX2_INLINE void store32(void* at, __m256i v)
{
    kStream ? _mm256_stream_si256(static_cast<__m256i*>(at), v) : _mm256_storeu_si256(static_cast<__m256i*>(at), v);
}

}  // namespace avx2

namespace avx512 {

// One block of 64 bytes, streamed (to an address aligned to 64) or stored.
template <bool kStream>
LANGFUNC_AVX512_INLINE void store64(void* at, __m512i v)
{
    kStream ? _mm512_stream_si512(static_cast<__m512i*>(at), v) : _mm512_storeu_si512(at, v);
}

}  // namespace avx512

}  // namespace langfunc

#endif
