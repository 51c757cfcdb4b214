// AVX2's streamed store of 32 bytes.
#ifndef LANGFUNC_STREAMING_AVX2_H
#define LANGFUNC_STREAMING_AVX2_H

#include <immintrin.h>

#include "instruction_set.h"
#include "streaming_sse2.h"

namespace langfunc {

namespace avx2 {

// One block of 32 bytes, streamed (to an address aligned to 32) or stored.
template <bool kStream>
LANGFUNC_AVX2_INLINE void store32(void* at, __m256i v)
{
    kStream ? _mm256_stream_si256(static_cast<__m256i*>(at), v) : _mm256_storeu_si256(static_cast<__m256i*>(at), v);
}

}  // namespace avx2

}  // namespace langfunc

#endif
