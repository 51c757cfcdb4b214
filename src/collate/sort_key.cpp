// SortKey: the two parts of a word sort key (see sort_key.h), or the one of
// a string sort key, written straight into the caller's key when it has room
// for the longest key of the text, else through a writer that drops what
// lies beyond the capacity.
#include "sort_key.h"

#include <string.h>

#include "sort_weight_table.h"

namespace langfunc {
namespace {

using Byte = uint8_t;

constexpr Byte kApostrophe = 0x27;
constexpr Byte kHyphenMinus = 0x2D;

// The bytes that the word sort's main pass skips.
bool is_skipped(Byte c) { return c == kApostrophe || c == kHyphenMinus; }

size_t text_length(const Byte* text, size_t length)
{
    if (length == kTerminated) return strlen(reinterpret_cast<const char*>(text));
    const void* zero = memchr(text, 0, length);
    return zero ? static_cast<size_t>(static_cast<const Byte*>(zero) - text) : length;
}

// Writes the key where the caller has room for all of it.
struct Whole {
    Byte* key;
    void put(size_t at, Byte b) const { key[at] = b; }
    static constexpr bool kWhole = true;
};

// Writes the first `capacity` bytes of the key and nothing else.
struct Cut {
    Byte* key;
    size_t capacity;
    void put(size_t at, Byte b) const
    {
        if (at < capacity) key[at] = b;
    }
    static constexpr bool kWhole = false;
};

template <class Writer>
size_t string_sort_key(const ByteTable& weight, const Byte* text, size_t n, Writer out)
{
    for (size_t i = 0; i != n; ++i) out.put(i, weight[text[i]]);
    out.put(n, 0);
    return n + 1;
}

template <class Writer>
size_t word_sort_key(const ByteTable& weight, const Byte* text, size_t n, Writer out)
{
    // First part: a skipped byte's weight is written where the next kept
    // byte (or the end's 0) will overwrite it, which keeps the loop free of
    // branches.
    size_t kept = 0;
    for (size_t i = 0; i != n; ++i) {
        const Byte c = text[i];
        out.put(kept, weight[c]);
        kept += !is_skipped(c);
    }
    out.put(kept, 0);
    const size_t second = kept + 1;
    if (Writer::kWhole && kept == n) {
        // Nothing skipped: each entry of the second part is the kept byte
        // itself, so the second part is the first.
        memcpy(out.key + second, out.key, second);
        return 2 * second;
    }
    // Second part: the weight of the first byte since the last kept one.
    size_t at = second;
    int first = -1;  // the weight of the first skipped byte of this stretch, if any
    for (size_t i = 0; i != n; ++i) {
        const Byte c = text[i];
        if (is_skipped(c)) {
            if (first < 0) first = weight[c];
            continue;
        }
        out.put(at++, static_cast<Byte>(first < 0 ? weight[c] : first));
        first = -1;
    }
    out.put(at, static_cast<Byte>(first < 0 ? 0 : first));
    return 2 * second;
}

}  // namespace

size_t SortKey(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    const ByteTable& weight = (flags & NORM_IGNORECASE) != 0 ? FoldedSortWeightTable : SortWeightTable;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    const size_t n = text_length(text, length);
    const size_t longest = word_sort ? 2 * n + 2 : n + 1;
    if (capacity >= longest) {
        const Whole out{key};
        return word_sort ? word_sort_key(weight, text, n, out) : string_sort_key(weight, text, n, out);
    }
    const Cut out{key, capacity};
    return word_sort ? word_sort_key(weight, text, n, out) : string_sort_key(weight, text, n, out);
}

}  // namespace langfunc
