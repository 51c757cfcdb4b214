// Mapping bytes through a 256-entry table with AVX-512: 64 bytes a block.
// The whole table sits in four registers, and two VPERMI2B, each a lookup
// in 128 entries, give every byte its entry from the lower and from the upper
// half; the byte's top bit picks one.  So any table maps the same way, with
// no rule about its runs, and the answer is the table's for every byte.
#ifndef LANGFUNC_BYTE_MAP_AVX512_H
#define LANGFUNC_BYTE_MAP_AVX512_H

#include <stddef.h>
#include <stdint.h>

#include "../base/byte_table.h"

namespace langfunc::avx512 {

// Maps exactly `n` bytes; `src` may equal `dst`.
void map_buffer(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n);

// Maps the bytes before the first zero byte of `src` and returns their count;
// the zero itself is not written.  `src` may equal `dst`.  Reads nothing past
// the zero's page.
size_t map_string(const ByteTable& table, const uint8_t* src, uint8_t* dst);

// The two for the table of a byte-map rule (see byte_map.h).
template <class Rule>
void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    map_buffer(Rule::table(), src, dst, n);
}

template <class Rule>
size_t map_string(const uint8_t* src, uint8_t* dst)
{
    return map_string(Rule::table(), src, dst);
}

}  // namespace langfunc::avx512

#endif
