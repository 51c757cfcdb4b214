// The length of a zero-terminated source with NEON, sixteen bytes at a time.
#ifndef LANGFUNC_STRING_LENGTH_NEON_H
#define LANGFUNC_STRING_LENGTH_NEON_H

#include <stdint.h>

#include "instruction_set.h"
#include "table_lookup_neon.h"

namespace langfunc::neon {

// The elements of `src` up to and including its first zero, but no more
// than `limit`.  Whole blocks are taken only as aligned 16-byte loads, which
// never cross into another page, so the loads stay within the pages of the
// string even where the last one reads past its zero.
template <typename Element>
LANGFUNC_READS_WHOLE_BLOCKS int terminated_length(const Element* src, int limit)
{
    constexpr int kBlock = 16 / sizeof(Element);
    int count = 0;
    while (count < limit) {
        if ((reinterpret_cast<uintptr_t>(src + count) & 15) == 0) {
            while (limit - count >= kBlock && no_zero(vld1q_u8(reinterpret_cast<const uint8_t*>(src + count)), src))
                count += kBlock;
            if (count == limit) break;
        }
        if (src[count++] == 0) break;
    }
    return count;
}

}  // namespace langfunc::neon

#endif
