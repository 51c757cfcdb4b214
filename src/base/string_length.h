// The length of a zero-terminated source, element by element: the scalar
// path's (SSE2's, sixteen bytes at a time, is in string_length_sse2.h).
#ifndef LANGFUNC_STRING_LENGTH_H
#define LANGFUNC_STRING_LENGTH_H

#include <stdint.h>

namespace langfunc {

namespace scalar {

// The elements of `src` up to and including its first zero, but no more than
// `limit`.
template <typename Element>
int terminated_length(const Element* src, int limit)
{
    int count = 0;
    while (count < limit)
        if (src[count++] == 0) break;
    return count;
}

}  // namespace scalar

}  // namespace langfunc

#endif
