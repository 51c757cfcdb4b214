// sort_key_prefix: the main part's first weights where the text has that
// many kept bytes (the common case, which reads no further), else the whole
// key of the short text cut to the prefix.
#include "sort_key_prefix.h"

#include "sort_key_form.h"
#include "sort_weight_table.h"

namespace langfunc {

namespace {

constexpr size_t kPrefixBytes = 8;

uint64_t big_endian(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i != kPrefixBytes; ++i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

uint64_t sort_key_prefix(uint32_t flags, const uint8_t* text)
{
    using namespace sort_key_form;
    const ByteTable& weight = (flags & NORM_IGNORECASE) != 0 ? FoldedSortWeightTable : SortWeightTable;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    uint64_t prefix = 0;
    size_t kept = 0, n = 0;
    for (; kept != kPrefixBytes; ++n) {
        const Byte c = text[n];
        if (c == 0) break;
        if (word_sort && is_skipped(c)) continue;
        prefix = prefix << 8 | weight[c];
        ++kept;
    }
    if (kept == kPrefixBytes) return prefix;
    uint8_t key[kPrefixBytes] = {0};
    const Cut out{key, kPrefixBytes};
    word_sort ? word_sort_key(weight, text, n, out) : string_sort_key(weight, text, n, out);
    return big_endian(key);
}

}  // namespace langfunc
