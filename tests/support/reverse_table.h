// reverse_code_page_table: the 256 code units of the reverse code page table
// while it is built, null while it is empty, seen without building it.  The
// table is the only storage the library takes, so in the native build it is
// the platform layer's newest block still held.
#ifndef TERVIK_REVERSE_TABLE_H
#define TERVIK_REVERSE_TABLE_H

#include "codepage/reverse_code_page_table.h"
#include "platform_testing.h"

namespace tervik_test {

inline const WCHAR* reverse_code_page_table()
{
    const auto* lookup = static_cast<const langfunc::ReverseLookup*>(platform::testing::newest_block());
    return lookup != nullptr ? lookup->table : nullptr;
}

}  // namespace tervik_test

#endif
