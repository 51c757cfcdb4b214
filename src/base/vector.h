// What the vector paths of several families share on every processor: the
// page test of a block read past a terminator and the alignment of a target
// (the byte range tests of SSE2 are in vector_sse2.h).
#ifndef LANGFUNC_VECTOR_H
#define LANGFUNC_VECTOR_H

#include <stddef.h>
#include <stdint.h>

namespace langfunc {

// True when `size` bytes from `at` lie in one page, so that reading them
// cannot fault if the first one can be read.
inline bool within_one_page(const void* at, unsigned size)
{
    constexpr uintptr_t kPage = 4096;
    return (reinterpret_cast<uintptr_t>(at) & (kPage - 1)) <= kPage - size;
}

// The bytes to write in the ordinary way before `target` reaches an address
// aligned to `alignment` (a power of two).
inline size_t bytes_to_alignment(const void* target, size_t alignment)
{
    return (alignment - (reinterpret_cast<uintptr_t>(target) & (alignment - 1))) & (alignment - 1);
}

}  // namespace langfunc

#endif
