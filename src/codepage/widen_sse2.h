// The counted conversion of the vector paths of MultiByteToWideChar, whose
// streamed stores SSE2's fence ends (AVX2 and AVX-512 have no other).
#ifndef LANGFUNC_WIDEN_SSE2_H
#define LANGFUNC_WIDEN_SSE2_H

#include "../base/streaming_sse2.h"
#include "widen.h"

namespace langfunc {

// A fast path's two ways through `n` units: `ordinary(src, dst, n)`
// stores those n units and no others, and `streamed(src, dst, n, head)` the
// same, streaming the whole lines of the target from unit `head` on.
using OrdinaryWiden = void (*)(const uint8_t* src, WCHAR* dst, int n);
using StreamedWiden = void (*)(const uint8_t* src, WCHAR* dst, int n, int head);

// A counted conversion by the path's two ways; every streamed store is fenced
// before the export returns.
template <OrdinaryWiden kOrdinary, StreamedWiden kStreamed>
inline void widen_counted_on(const uint8_t* src, WCHAR* dst, int n)
{
    const int head = streamed_head(dst, n);
    if (head < 0) return kOrdinary(src, dst, n);
    kStreamed(src, dst, n, head);
    sse2::end_streaming();
}

}  // namespace langfunc

#endif
