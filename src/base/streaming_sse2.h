// SSE2's streamed store of 16 bytes and the fence that ends a streamed run.
#ifndef LANGFUNC_STREAMING_SSE2_H
#define LANGFUNC_STREAMING_SSE2_H

#include <immintrin.h>

#include "instruction_set.h"
#include "streaming.h"

namespace langfunc {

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

}  // namespace langfunc

#endif
