// CompareStringA and the sort key.  Counts that fit go to the export as they
// are, so that the library takes the export's own paths; larger ones to the
// same comparison with counts of any size.
#include "../../src/collate/compare_bounded.h"
#include "../../src/collate/sort_key.h"
#include "counts.h"
#include "langfunc.h"
#include "tervik.h"

using tervik_lib::count_or_terminated;
using tervik_lib::fits;
using tervik_lib::low_32_bits;

int tervik_compare_string(unsigned long flags, const char* text1, size_t count1, const char* text2, size_t count2)
{
    const DWORD read_flags = low_32_bits(flags);
    if ((fits(count1) || count1 == TERVIK_TERMINATED) && (fits(count2) || count2 == TERVIK_TERMINATED))
        return CompareStringA(TERVIK_LANGID, read_flags, text1, count_or_terminated(count1), text2,
                              count_or_terminated(count2));
    // TERVIK_TERMINATED is SIZE_MAX, which stands for no end position here too.
    return langfunc::compare_bounded_strings(read_flags, text1, count1, text2, count2);
}

size_t tervik_sort_key(unsigned long flags, const char* text, size_t length, unsigned char* key, size_t capacity)
{
    static_assert(TERVIK_TERMINATED == langfunc::kTerminated);
    return langfunc::sort_key(low_32_bits(flags), reinterpret_cast<const uint8_t*>(text), length, key, capacity);
}

unsigned tervik_sort_key_version(void)
{
    static_assert(TERVIK_SORT_KEY_VERSION == langfunc::kSortKeyVersion);
    return langfunc::sort_key_version();
}
