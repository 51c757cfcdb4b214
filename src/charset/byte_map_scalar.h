// The byte maps on every CPU, byte by byte through the rule's table; the
// block paths map the bytes that fill no block this way too.
#ifndef LANGFUNC_BYTE_MAP_SCALAR_H
#define LANGFUNC_BYTE_MAP_SCALAR_H

#include <stddef.h>
#include <stdint.h>

#include "../base/byte_table.h"
#include "byte_rule.h"

namespace langfunc {

namespace scalar {

// Maps exactly `n` bytes; `src` may equal `dst`.  Reads and writes nothing
// outside the n bytes.
template <class Rule>
void map_buffer(const uint8_t* src, uint8_t* dst, size_t n)
{
    const ByteTable& table = Rule::table();
    for (size_t i = 0; i < n; ++i) dst[i] = table[src[i]];
}

// Maps the bytes before the first zero byte of `src` and returns their count;
// the zero itself is not written.  `src` may equal `dst`.  Reads nothing past
// the page of the zero.
template <class Rule>
size_t map_string(const uint8_t* src, uint8_t* dst)
{
    const ByteTable& table = Rule::table();
    size_t i = 0;
    for (; src[i] != 0; ++i) dst[i] = table[src[i]];
    return i;
}

}  // namespace scalar

}  // namespace langfunc

#endif
