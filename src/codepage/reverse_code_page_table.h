// The reverse code page table: the copy of CodePageTable that
// WideCharToMultiByte searches.  The DLL builds it once, at the first
// conversion, and releases it at module shutdown; the native library has it
// as constant data, made at compile time by the same fill.
#ifndef LANGFUNC_REVERSE_CODE_PAGE_TABLE_H
#define LANGFUNC_REVERSE_CODE_PAGE_TABLE_H

#include <stdint.h>

#include "../include/types.h"
#include "code_page_table.h"

namespace langfunc {

// One block of storage: the table itself, element i being CodePageTable[i],
// and an index from each code unit to the byte whose element equals it, 0
// for a unit that no element equals.  The index turns the first-match search
// into one load; only a 0 needs the table, whose element 0 tells the unit
// that byte 0 holds apart from the units without a byte.
struct ReverseLookup {
    WCHAR table[256];
    uint8_t byte_index[0x10000];
};

// The byte of `unit` (the index of the first element equal to it), or -1.
constexpr int byte_of_unit(const ReverseLookup& lookup, WCHAR unit)
{
    const uint8_t k = lookup.byte_index[unit];
    if (__builtin_expect(k != 0, 1)) return k;
    return unit == lookup.table[0] ? 0 : -1;
}

// Fills the table and its index from CodePageTable.  Downward, so that where
// two bytes shared a unit the lower one would win, as in a search from
// element 0 upward.
constexpr void fill_reverse_lookup(ReverseLookup& lookup)
{
    for (int b = 0; b < 256; ++b) lookup.table[b] = CodePageTable[b];
    for (uint8_t& k : lookup.byte_index) k = 0;
    for (int b = 255; b >= 0; --b) lookup.byte_index[lookup.table[b]] = static_cast<uint8_t>(b);
}

// Builds the table the first time it is asked for, once whatever the number
// of threads asking at the same moment (the others wait for it to be
// complete), and returns it.  Null when no storage could be had: then it stays
// empty and the search falls back to CodePageTable, which holds the same units.
const ReverseLookup* reverse_code_page_lookup();

// Releases the table if it was built and leaves it empty; nothing otherwise.
void release_reverse_code_page_table();

}  // namespace langfunc

#endif
