// The bytes of the code units 0x80..0x17F as rows of 16 for VPSHUFB, built
// at compile time from CodePageTable, the source of the reverse index too.
//
// Nearly every letter beyond ASCII of the code page's languages lies there
// (Latin-1 Supplement and Latin Extended-A), so a block of units all below
// 0x180 can be looked up in the vector registers, 32 units a step, instead
// of one load from the index for each unit.
#ifndef LANGFUNC_LOW_UNIT_ROWS_H
#define LANGFUNC_LOW_UNIT_ROWS_H

#include <stdint.h>

#include "code_page_table.h"

namespace langfunc {

inline constexpr WCHAR kLatin1Units = 0x80;      // the first unit of the Latin-1 rows
inline constexpr WCHAR kExtendedAUnits = 0x100;  // the first unit of the Latin Extended-A rows
inline constexpr WCHAR kEndOfRowUnits = 0x180;   // the first unit after them

// The lowest byte whose unit is `unit`, 0 when none is: the index's entry.
constexpr uint8_t IndexEntryOf(WCHAR unit)
{
    for (int b = 0; b < 256; ++b)
        if (CodePageTable[b] == unit) return static_cast<uint8_t>(b);
    return 0;
}

// Eight rows for the 128 units from `first`, each row twice (once for each
// 128-bit lane of a VPSHUFB).  Row 0 holds the entries of the units first to
// first + 15; row k the entries of row k's units XOR those of row k - 1's, so
// that rows 0 to k XORed together give the entries of row k.  A lookup that
// adds row k to every lane whose unit lies in row k or above therefore ends
// with each lane's own entry.
struct alignas(32) UnitRows {
    uint8_t rows[8][32];
};

constexpr UnitRows MakeUnitRows(WCHAR first)
{
    UnitRows made{};
    for (int k = 0; k < 8; ++k) {
        for (int j = 0; j < 16; ++j) {
            const int unit = first + 16 * k + j;
            const uint8_t below = k == 0 ? 0 : IndexEntryOf(static_cast<WCHAR>(unit - 16));
            const uint8_t row = static_cast<uint8_t>(IndexEntryOf(static_cast<WCHAR>(unit)) ^ below);
            made.rows[k][j] = row;
            made.rows[k][16 + j] = row;
        }
    }
    return made;
}

inline constexpr UnitRows kLatin1Rows = MakeUnitRows(kLatin1Units);
inline constexpr UnitRows kExtendedARows = MakeUnitRows(kExtendedAUnits);

}  // namespace langfunc

#endif
