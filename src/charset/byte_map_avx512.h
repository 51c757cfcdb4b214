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
#include "../base/instruction_set.h"
#include "byte_map_avx2.h"

namespace langfunc::avx512 {

// Maps exactly `n` bytes; `src` may equal `dst`.
void map_buffer(const ByteTable& table, const uint8_t* src, uint8_t* dst, size_t n);

// Maps the bytes before the first zero byte of `src` and returns their count;
// the zero itself is not written.  `src` may equal `dst`.  Reads nothing past
// the zero's page.
size_t map_string(const ByteTable& table, const uint8_t* src, uint8_t* dst);

// The two for the table of a byte-map rule (byte_rule.h).  A buffer of
// fewer than 32 bytes takes the AVX2 blocks of 16, 8 or 4, by the rule's
// arithmetic, inlined here: they measured faster than one lookup in the
// whole table, which the table's four registers must first be loaded for.
template <class Rule>
LANGFUNC_AVX512 void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    if (n >= 32) return map_buffer(Rule::table(), src, dst, n);
    if (n >= 16) return avx2::map_ends<Rule, 16>(src, dst, n);
    if (n >= 8) return avx2::map_ends<Rule, 8>(src, dst, n);
    if (n >= 4) return avx2::map_ends<Rule, 4>(src, dst, n);
    return scalar::map_buffer<Rule>(src, dst, n);
}

template <class Rule>
size_t map_string(const uint8_t* src, uint8_t* dst)
{
    return map_string(Rule::table(), src, dst);
}

}  // namespace langfunc::avx512

#endif
