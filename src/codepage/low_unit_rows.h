// The bytes of the code units 0x80..0x17F as rows of 16 for VPSHUFB, built
// at compile time from CodePageTable, the source of the reverse index too.
//
// Nearly every letter beyond ASCII of the code page's languages lies there
// (Latin-1 Supplement and Latin Extended-A), so a block of units all below
// 0x180 can be looked up in the vector registers, 32 units a block, instead
// of one load from the index for each unit.
#ifndef LANGFUNC_LOW_UNIT_ROWS_H
#define LANGFUNC_LOW_UNIT_ROWS_H

#include <stdint.h>

#include "../base/row_lookup.h"
#include "code_page_table.h"

namespace langfunc {

inline constexpr WCHAR kLatin1Units = 0x80;      // the first unit of the Latin-1 rows
inline constexpr WCHAR kExtendedAUnits = 0x100;  // the first unit of the Latin Extended-A rows
inline constexpr WCHAR kEndOfRowUnits = 0x180;   // the first unit after them

// The lowest byte whose unit is `unit`, 0 when none is: the index's entry.
constexpr uint8_t index_entry_of(WCHAR unit)
{
    for (int b = 0; b < 256; ++b)
        if (CodePageTable[b] == unit) return static_cast<uint8_t>(b);
    return 0;
}

// The entries of the 128 units from `first`, as a table of rows
// (base/row_lookup.h): row r place k holds the entry of unit first + 16 r + k.
constexpr RowDeltas make_unit_rows(WCHAR first)
{
    return make_row_deltas([first](int row, int k) { return index_entry_of(static_cast<WCHAR>(first + 16 * row + k)); });
}

inline constexpr RowDeltas kLatin1Rows = make_unit_rows(kLatin1Units);
inline constexpr RowDeltas kExtendedARows = make_unit_rows(kExtendedAUnits);

}  // namespace langfunc

#endif
