// sort_key: bytes whose order is CompareStringA's order of zero-terminated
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
// In string sort the key is the weights of all bytes, then 0.  In word
// sort it has two parts.  The main part is the weights of the bytes that
// are not an apostrophe or a hyphen-minus (the kept bytes), then 0 (the
// zero byte's weight): the comparison's main pass, which skips those two
// signs and meets the terminating zero, compares exactly these.  Both
// parts of two keys that differ in the main part differ first there, since
// a 0 ends it and no weight but the end's is 0.
//
// When the main parts are equal, the comparison decides by the first
// difference of weight that it met at the start of a step.  A step starts
// at each kept byte and at the end (the places), each place seeing the
// first sign since the place before it, if any.  Both texts have the same
// kept weights, so a place with no sign compares equal, and a sign met at a
// place where the other text has none decides by how it weighs against the
// place's kept byte: less before a high place (a byte that weighs more than
// both signs), more before a low one (the end, the controls).  The sign
// part says only that, a byte for each place with a sign:
// - first a flag: 0 when the first sign stands before a high place, 1
//   when it stands before a low one or there is none;
// - then for each sign, one byte of 4 * rank + 2 * (sign is the hyphen) +
//   the same flag for the next sign, where the rank counts the places since
//   the last sign (its gap, 1 to 62): gap - 1 before a high place, 63 - gap
//   before a low one; a longer gap first takes a byte for each 62 places,
//   248 before a high place (above every rank's byte), 0 before a low one.
// Of two texts with equal main parts, a sign met sooner before a high
// place sorts lower, so the flag says which text's next sign is high before
// its gap is compared; a sign before a low place sorts higher, so a text
// whose next sign is low (or which has none left) compares its gap counting
// down, or ends its key first.  A text without signs has the key of its
// weights, 0 and 1: n + 2 bytes.  Weights are those of the bytes'
// capitals under NORM_IGNORECASE.
//
// The key's form has a version: a key stored under one version (an index,
// say) must be made again when it changes.
constexpr unsigned kSortKeyVersion = 2;

size_t sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity);

// kSortKeyVersion, for the library's callers that are built apart from it.
unsigned sort_key_version();

}  // namespace langfunc

#endif
