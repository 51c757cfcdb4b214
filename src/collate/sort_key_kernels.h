// The sort key's kernels (see sort_key.h for the key's form): each set
// that keys short texts in one block has its own, sort_key_NAME.cpp, made
// of sort_key_on with its short key inlined; sort_key.cpp chooses one for
// the set of the chosen Paths.
#ifndef LANGFUNC_SORT_KEY_KERNELS_H
#define LANGFUNC_SORT_KEY_KERNELS_H

#include <stddef.h>
#include <stdint.h>

#include "../base/byte_table.h"
#include "../include/types.h"
#include "sort_key_form.h"
#include "sort_weight_table.h"

namespace langfunc {

// sort_key on one set.
using SortKeyKernel = size_t (*)(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity);

// A set without a short key of its own: Short::key of sort_key_on gives
// the size of the key of a short text made in one block, or 0 when the text
// is not such a text, which the byte by byte code then takes.
struct NoShortKey {
    static size_t key(const ByteTable&, bool, const uint8_t*, size_t, uint8_t*, size_t) { return 0; }
};

// sort_key with the short key of `Short`: the short key first, the rest
// written straight into the caller's key when it has room for the longest
// key of the text, else through a writer that drops what lies beyond the
// capacity.
template <class Short>
inline __attribute__((always_inline)) size_t sort_key_on(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    using namespace sort_key_form;
    const ByteTable& weight = (flags & NORM_IGNORECASE) != 0 ? FoldedSortWeightTable : SortWeightTable;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    if (length != 0) {
        const size_t size = Short::key(weight, word_sort, text, length, key, capacity);
        if (size != 0) return size;
    }
    const size_t n = text_length(text, length);
    const size_t longest = word_sort ? 2 * n + 2 : n + 1;
    if (capacity >= longest) {
        const Whole out{key};
        return word_sort ? word_sort_key(weight, text, n, out) : string_sort_key(weight, text, n, out);
    }
    const Cut out{key, capacity};
    return word_sort ? word_sort_key(weight, text, n, out) : string_sort_key(weight, text, n, out);
}

namespace scalar {
size_t sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity);
}  // namespace scalar

namespace sse2 {
size_t sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity);
}  // namespace sse2

namespace avx512 {
size_t sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity);
}  // namespace avx512

}  // namespace langfunc

#endif
