// A 256-entry table indexed by a byte, usable in constant expressions so that
// tables derived from shorter lists are computed at build time.  Aligned to
// a cache line, so that the AVX-512 maps load it as four whole lines.
#ifndef LANGFUNC_BYTE_TABLE_H
#define LANGFUNC_BYTE_TABLE_H

#include <stdint.h>

namespace langfunc {

struct alignas(64) ByteTable {
    uint8_t entry[256];
    constexpr uint8_t operator[](uint8_t c) const { return entry[c]; }
};

}  // namespace langfunc

#endif
