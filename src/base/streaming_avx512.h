// AVX-512's streamed store of 64 bytes.
#ifndef LANGFUNC_STREAMING_AVX512_H
#define LANGFUNC_STREAMING_AVX512_H

#include <immintrin.h>

#include "instruction_set.h"
#include "streaming_avx2.h"

namespace langfunc {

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
