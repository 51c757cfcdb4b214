// MultiByteToWideChar's kernels on each instruction set (see base/paths.h),
// and what their files share.
#ifndef LANGFUNC_WIDEN_H
#define LANGFUNC_WIDEN_H

#include <stddef.h>
#include <stdint.h>

#include "../base/instruction_set.h"
#include "../base/streaming.h"
#include "code_page_table.h"

namespace langfunc {

// The units to convert in the ordinary way before `dst` reaches a line, or
// -1 when the target is not to be streamed: a conversion of `known` units is
// not long enough, or `dst` lies at an odd address and never reaches a line.
// A zero-terminated source's length is unknown until its zero, so its
// pieces are streamed once the units already converted are `known`.
inline int streamed_head(const WCHAR* dst, int known)
{
    if (!worth_streaming(size_t(known), 2 * size_t(known))) return -1;
    const size_t bytes = bytes_to_alignment(dst, kCacheLine);
    return bytes % 2 == 0 ? int(bytes / 2) : -1;
}

// The target may lie at an odd address, which a host may pass: each unit is
// stored as two bytes, so that no code assumes the alignment of a WCHAR.
inline void widen_by_table(const uint8_t* src, WCHAR* dst, int n)
{
    for (int i = 0; i < n; ++i) __builtin_memcpy(dst + i, &CodePageTable[src[i]], sizeof(WCHAR));
}

// Each path's file defines its set's whole export (widen_call.h) over its
// own two kernels, `n` bytes converted, and a zero-terminated source
// converted into a target of `capacity` (> 0) units.
#define LANGFUNC_WIDEN_EXPORT                                                                         \
    int LANGFUNC_STDCALL multi_byte_to_wide_char(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, \
                                                 int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar);

namespace scalar {
LANGFUNC_WIDEN_EXPORT
}  // namespace scalar

namespace sse2 {
LANGFUNC_WIDEN_EXPORT
// `n` units stored in the ordinary way, for the AVX2 path's short conversions too.
LANGFUNC_SSE2 void widen_ordinary(const uint8_t* src, WCHAR* dst, int n);
}  // namespace sse2

namespace avx2 {
LANGFUNC_WIDEN_EXPORT
}  // namespace avx2

namespace avx512 {
LANGFUNC_WIDEN_EXPORT
}  // namespace avx512

namespace neon {
LANGFUNC_WIDEN_EXPORT
}  // namespace neon

#undef LANGFUNC_WIDEN_EXPORT

}  // namespace langfunc

#endif
