// SortKey: the two parts of a word sort key (see sort_key.h), or the one of
// a string sort key, written straight into the caller's key when it has room
// for the longest key of the text, else through a writer that drops what
// lies beyond the capacity.
#include "sort_key.h"

#include <string.h>

#include <immintrin.h>

#include "../base/instruction_set.h"
#include "../base/paths.h"
#include "../base/vector.h"
#include "sort_weight_table.h"

namespace langfunc {
namespace {

using Byte = uint8_t;

constexpr Byte kApostrophe = 0x27;
constexpr Byte kHyphenMinus = 0x2D;

// The bytes that the word sort's main pass skips.
bool is_skipped(Byte c) { return c == kApostrophe || c == kHyphenMinus; }

// A length of 0 reads nothing: the text may be null, or end a mapping.
size_t text_length(const Byte* text, size_t length)
{
    if (length == 0) return 0;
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

// Short texts, most of the words a key is made for, in one go: one block
// of 16 bytes tells the length and whether a sign is skipped, the weights
// of all 16 are looked up without a branch (by byte permutes where the set
// has them, else one by one), and the key is stored as whole blocks: the
// weights up to the end and zeros after them, at the key's start and again
// where its second part starts (without skipped bytes the second part is
// the first).
constexpr size_t kBlock = 16;

// Room for both stores of the longest short key.
constexpr size_t kShortKeyRoom = 2 * kBlock;

// The weights of the 16 bytes from `text`, which the caller has found to lie
// in one page; bytes past the text's end among them are read too.
LANGFUNC_READS_WHOLE_BLOCKS inline __m128i block_weights(const ByteTable& weight, const Byte* text)
{
    uint64_t low = 0, high = 0;
#pragma GCC unroll 8
    for (unsigned i = 0; i < 8; ++i) {
        low |= uint64_t{weight[text[i]]} << (8 * i);
        high |= uint64_t{weight[text[8 + i]]} << (8 * i);
    }
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

// The same by the byte permutes of AVX-512 VBMI: a lookup in each half of
// the table, and the top bit of each byte to choose between the two.
LANGFUNC_AVX512 __m128i permuted_weights(const ByteTable& weight, __m128i block)
{
    const __m512i index = _mm512_castsi128_si512(block);
    const __m512i low = _mm512_permutex2var_epi8(_mm512_loadu_si512(weight.entry), index,
                                                 _mm512_loadu_si512(weight.entry + 64));
    const __m512i high = _mm512_permutex2var_epi8(_mm512_loadu_si512(weight.entry + 128), index,
                                                  _mm512_loadu_si512(weight.entry + 192));
    // The low lanes by the vector extension: the intrinsic that casts down
    // reads an unset source, which the sanitizer build warns of.
    typedef long long Lanes __attribute__((vector_size(64)));
    const Lanes weights = reinterpret_cast<Lanes>(_mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high));
    return _mm_set_epi64x(weights[1], weights[0]);
}

// The size of the key of a short text without skipped bytes, stored in
// `key`; or 0 when the text is not such a text (16 bytes or more, or a sign
// in it), `text` lies too near the end of its page to be read as a block,
// or the capacity has not room for the blocks.  Reads the whole block,
// which may reach past the text but not out of its page.
LANGFUNC_READS_WHOLE_BLOCKS size_t short_key(const ByteTable& weight, bool word_sort, const Byte* text,
                                             size_t length, Byte* key, size_t capacity)
{
    if (capacity < kShortKeyRoom || !within_one_page(text, kBlock)) return 0;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
    if (length < kBlock) ends |= 1u << length;
    if ((ends & 0xFFFF) == 0) return 0;
    const unsigned n = static_cast<unsigned>(__builtin_ctz(ends));
    if (word_sort) {
        const __m128i signs = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(kApostrophe)),
                                           _mm_cmpeq_epi8(block, _mm_set1_epi8(kHyphenMinus)));
        if ((static_cast<unsigned>(_mm_movemask_epi8(signs)) & ((1u << n) - 1)) != 0) return 0;
    }
    const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i within = _mm_cmplt_epi8(place, _mm_set1_epi8(static_cast<char>(n)));
    const __m128i weights =
        ActivePaths().byte_permutes ? permuted_weights(weight, block) : block_weights(weight, text);
    const __m128i part = _mm_and_si128(weights, within);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(key), part);
    if (!word_sort) return n + 1;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(key + n + 1), part);
    return 2 * n + 2;
}

}  // namespace

size_t SortKey(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    const ByteTable& weight = (flags & NORM_IGNORECASE) != 0 ? FoldedSortWeightTable : SortWeightTable;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    if (length != 0)
        if (const size_t size = short_key(weight, word_sort, text, length, key, capacity)) return size;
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
