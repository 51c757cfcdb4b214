// WideCharToMultiByte's loops with AVX2.
#ifndef LANGFUNC_NARROW_AVX2_H
#define LANGFUNC_NARROW_AVX2_H

#include <stdint.h>

#include "reverse_code_page_table.h"

namespace langfunc::avx2 {

// How a long conversion meets memory: whether the blocks from an aligned
// target address on are streamed, and how many units ahead of each block its
// source line is asked for, as long as that lies within the first
// `readable` units of the source (at least the units converted).
struct MemoryUse {
    bool stream;
    int ahead;
    int readable;
};

// The bytes of `n` units (at least 32), through the index and the rows of
// the units below 0x180, 32 units a block.  Returns whether the default byte
// was stored.
bool convert_long(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte,
                  MemoryUse memory);

// The bytes of 8 to 63 units, as two blocks of 8, 16 or 32 that overlap.
// Returns whether the default byte was stored.
bool convert_short(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);

// A zero-terminated source whose first 64 units hold no zero, into a target
// of `capacity` bytes (more than 64): up to and including the zero, sought
// while the units are converted.  Returns the units converted.
int convert_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity, uint8_t default_byte,
                       bool& missed);

}  // namespace langfunc::avx2

#endif
