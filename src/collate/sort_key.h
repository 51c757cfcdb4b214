// SortKey: bytes whose order is CompareStringA's order of zero-terminated
// strings, for the native library (tervik.dll has no such export).
#ifndef LANGFUNC_SORT_KEY_H
#define LANGFUNC_SORT_KEY_H

#include <stddef.h>
#include <stdint.h>

#include "../include/types.h"

namespace langfunc {

// A length that stands for a zero-terminated text.
constexpr size_t kTerminated = SIZE_MAX;

// The key of the text that ends at its first zero byte or after `length`
// bytes, whichever comes first, under the flags that CompareStringA reads.
// Stores the first `capacity` bytes of the key and returns its whole size,
// at most twice the text's length plus two.  Bytes past the key's size but
// within the capacity may be changed (short keys are stored in blocks).
//
// The key, in word sort, has two parts of one byte for each byte that is not
// an apostrophe or a hyphen-minus (the kept bytes), and one for the end:
// - the weights of the kept bytes, then 0 (the zero byte's weight): the
//   comparison's main pass, which skips those two signs and meets the
//   terminating zero, compares exactly these;
// - for each kept byte and the end, the weight of the first byte since the
//   kept byte before it: the byte itself, or the first sign skipped before
//   it.  When the main pass finds no difference, the comparison decides by
//   the first difference of weight that it met at the start of a step, and
//   a step starts at each of these bytes.
// Both parts of two keys that differ in the first part differ first there,
// since a 0 ends it and no weight but the end's is 0; when the first parts
// are equal, the second parts have the same length.  In string sort the key
// is the weights of all bytes, then 0.  Weights are those of the bytes'
// capitals under NORM_IGNORECASE.
size_t SortKey(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity);

}  // namespace langfunc

#endif
