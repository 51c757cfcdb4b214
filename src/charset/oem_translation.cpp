// CharToOemA, OemToCharA and their buffer forms: ANSI <-> OEM byte for byte.
#include "../include/langfunc.h"
#include "../base/paths.h"
#include "../base/truth.h"

namespace {

using langfunc::active_paths;
using langfunc::ByteMapKernels;
using langfunc::Paths;

// The destination also receives the terminating zero, so that a separate
// destination holds a complete string; in place it rewrites the zero that is
// already there.
template <ByteMapKernels Paths::*kMaps>
BOOL translate_string(LPCSTR source, LPSTR destination)
{
    auto* dst = reinterpret_cast<uint8_t*>(destination);
    dst[(active_paths().*kMaps).string(reinterpret_cast<const uint8_t*>(source), dst)] = 0;
    return langfunc::kTrue;
}

// The length is a signed count: zero or less translates nothing.
template <ByteMapKernels Paths::*kMaps>
BOOL translate_buffer(LPCSTR source, LPSTR destination, DWORD length)
{
    const auto count = static_cast<int32_t>(length);
    if (count > 0)
        (active_paths().*kMaps).buffer(reinterpret_cast<const uint8_t*>(source), reinterpret_cast<uint8_t*>(destination), static_cast<size_t>(count));
    return langfunc::kTrue;
}

}  // namespace

BOOL LANGFUNC_API CharToOemA(LPCSTR pSrc, LPSTR pDst)
{
    return translate_string<&Paths::to_oem>(pSrc, pDst);
}

BOOL LANGFUNC_API OemToCharA(LPCSTR pSrc, LPSTR pDst)
{
    return translate_string<&Paths::from_oem>(pSrc, pDst);
}

BOOL LANGFUNC_API CharToOemBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength)
{
    return translate_buffer<&Paths::to_oem>(lpszSrc, lpszDst, cchDstLength);
}

BOOL LANGFUNC_API OemToCharBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength)
{
    return translate_buffer<&Paths::from_oem>(lpszSrc, lpszDst, cchDstLength);
}
