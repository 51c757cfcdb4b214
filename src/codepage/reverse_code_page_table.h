// ReverseCodePageTable: the run-time copy of CodePageTable that
// WideCharToMultiByte searches; built once, released at module shutdown.
#ifndef LANGFUNC_REVERSE_CODE_PAGE_TABLE_H
#define LANGFUNC_REVERSE_CODE_PAGE_TABLE_H

#include <stdint.h>

#include "code_page_table.h"

namespace langfunc {

// The distinct high bytes among the code units of CodePageTable.
constexpr int CountUnitPages()
{
    bool seen[256] = {};
    int pages = 0;
    for (WCHAR unit : CodePageTable) {
        if (!seen[unit >> 8]) ++pages;
        seen[unit >> 8] = true;
    }
    return pages;
}

// Page 0 of the index names no byte; every high byte without code units of
// the table shares it.
constexpr int kIndexPages = 1 + CountUnitPages();

// One block of storage: the table itself, element i being CodePageTable[i],
// and an index from each code unit to the only byte whose element can equal
// it (two levels, by high then low byte of the unit).  The index narrows the
// first-match search to one comparison: a unit has a byte exactly when the
// element at its candidate equals it.
struct ReverseLookup {
    WCHAR table[256];
    uint8_t page_of[256];
    uint8_t candidate[kIndexPages][256];
};

// The byte of `unit` (the index of the first element equal to it), or -1.
inline int ByteOfUnit(const ReverseLookup& lookup, WCHAR unit)
{
    const uint8_t k = lookup.candidate[lookup.page_of[unit >> 8]][unit & 0xFF];
    return lookup.table[k] == unit ? k : -1;
}

// Builds the table the first time it is asked for, once whatever the number
// of threads asking at the same moment (the others wait for it to be
// complete), and returns it.  Null when no storage could be had: then it stays
// empty and the search falls back to CodePageTable, which holds the same units.
const ReverseLookup* ReverseCodePageLookup();

// The 256 code units of the built table; null while it is empty.
const WCHAR* ReverseCodePageTable();

// Releases the table if it was built and leaves it empty; nothing otherwise.
void ReleaseReverseCodePageTable();

}  // namespace langfunc

#endif
