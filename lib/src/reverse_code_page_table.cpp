// The native library's reverse code page table: the constant one.  Nothing
// is built, so nothing is left behind when the library is unloaded, and no
// guard can be caught mid-build by a fork.
#include "../../src/codepage/compiled_reverse_lookup.h"

namespace langfunc {

const ReverseLookup* reverse_code_page_lookup()
{
    return &CompiledReverseLookup;
}

void release_reverse_code_page_table() {}

}  // namespace langfunc
