// The library's size_t counts against the exports' signed 32-bit ones: a
// count that fits is passed as it is; a longer text goes through the export
// in pieces that fit.
#ifndef TERVIK_LIB_COUNTS_H
#define TERVIK_LIB_COUNTS_H

#include <stddef.h>
#include <stdint.h>

#include "tervik.h"

namespace tervik_lib {

// The largest piece: a power of two, so that pieces keep the alignment of
// the text, and far from INT32_MAX.
constexpr size_t kPiece = size_t{1} << 30;

inline bool fits(size_t count) { return count <= static_cast<size_t>(INT32_MAX); }

// Calls piece(offset, size) for consecutive pieces of at most `limit`
// (kPiece outside the tests) that cover `length`; none when it is 0.
template <typename Piece>
void in_pieces(size_t length, Piece piece, size_t limit = kPiece)
{
    for (size_t offset = 0; offset < length; offset += limit)
        piece(offset, length - offset < limit ? length - offset : limit);
}

// A TERVIK_TERMINATED count as the export's -1.
inline int count_or_terminated(size_t count) { return count == TERVIK_TERMINATED ? -1 : static_cast<int>(count); }

// The 32 bits of a value that the export reads as a DWORD, UINT or LCID.
inline uint32_t low_32_bits(unsigned long value) { return static_cast<uint32_t>(value); }

}  // namespace tervik_lib

#endif
