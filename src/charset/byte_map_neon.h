// The byte maps with NEON: the rule's whole table in sixteen registers,
// each block of 16 bytes looked up through it (base/table_lookup_neon.h),
// so that no rule need describe its runs; 64 bytes a step in the long
// loops.  The bytes that fill no block go through the table one by one.
#ifndef LANGFUNC_BYTE_MAP_NEON_H
#define LANGFUNC_BYTE_MAP_NEON_H

#include <stddef.h>
#include <stdint.h>

#include "../base/instruction_set.h"
#include "../base/table_lookup_neon.h"
#include "byte_map_scalar.h"

namespace langfunc::neon {

// Maps exactly `n` bytes; `src` may equal `dst`: each block is loaded before
// it is stored.
template <class Rule>
void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    if (n < 16) return scalar::map_buffer<Rule>(src, dst, n);
    const TableRegisters table = load_table(Rule::table().entry);
    size_t i = 0;
    for (; n - i >= 64; i += 64) {
        uint8x16x4_t step = vld1q_u8_x4(src + i);
        for (int k = 0; k < 4; ++k) step.val[k] = look_up(table, step.val[k]);
        vst1q_u8_x4(dst + i, step);
    }
    for (; n - i >= 16; i += 16) vst1q_u8(dst + i, look_up(table, vld1q_u8(src + i)));
    scalar::map_buffer<Rule>(src + i, dst + i, n - i);
}

// Maps the bytes before the first zero of `src` and returns their count.
// The bytes up to a 16-byte boundary go one by one; from there each block
// is an aligned load, which never crosses into another page, and the block
// that holds the zero goes one by one again, so nothing past the zero is
// written.
template <class Rule>
LANGFUNC_READS_WHOLE_BLOCKS size_t map_string(const uint8_t* src, uint8_t* dst)
{
    const ByteTable& bytes = Rule::table();
    size_t i = 0;
    for (; (reinterpret_cast<uintptr_t>(src + i) & 15) != 0; ++i) {
        if (src[i] == 0) return i;
        dst[i] = bytes[src[i]];
    }
    const TableRegisters table = load_table(bytes.entry);
    for (uint8x16_t block; no_zero(block = vld1q_u8(src + i), src); i += 16) vst1q_u8(dst + i, look_up(table, block));
    for (; src[i] != 0; ++i) dst[i] = bytes[src[i]];
    return i;
}

}  // namespace langfunc::neon

#endif
