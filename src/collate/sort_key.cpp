// SortKey: the key of a text (see sort_key.h), short texts in one block,
// the rest written straight into the caller's key when it has room for the
// longest key of the text, else through a writer that drops what lies
// beyond the capacity.
#include "sort_key.h"

#include <string.h>

#include <immintrin.h>

#include "../base/instruction_set.h"
#include "../base/paths.h"
#include "../base/vector.h"
#include "sort_key_form.h"
#include "sort_weight_table.h"

namespace langfunc {
namespace {

using Byte = uint8_t;
using sort_key_form::Cut;
using sort_key_form::is_skipped;
using sort_key_form::kApostrophe;
using sort_key_form::kHyphenMinus;
using sort_key_form::kNoHighNext;
using sort_key_form::string_sort_key;
using sort_key_form::text_length;
using sort_key_form::Whole;
using sort_key_form::word_sort_key;

// Short texts, most of the words a key is made for, in one go: one block
// of 16 bytes tells the length and whether a sign is skipped, the weights
// of all 16 are looked up without a branch (by byte permutes where the set
// has them, else one by one), and the key is made in one register: the
// weights up to the end, zeros after them, and in word sort the sign
// part's flag after the end's 0.  It is stored as one block where the
// capacity holds 16 bytes, else exactly as many bytes as it holds.
constexpr unsigned kBlock = 16;

// The weights of the 16 bytes from `text`, one by one, and a key's first
// `count` (fewer than 16) bytes stored without a mask: each piece is stored
// twice, at the start and ending at `count`.
struct ByteByByte {
    LANGFUNC_READS_WHOLE_BLOCKS static __m128i weights(const ByteTable& weight, const Byte* text, __m128i)
    {
        uint64_t low = 0, high = 0;
#pragma GCC unroll 8
        for (unsigned i = 0; i < 8; ++i) {
            low |= uint64_t{weight[text[i]]} << (8 * i);
            high |= uint64_t{weight[text[8 + i]]} << (8 * i);
        }
        return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
    }

    static void store_first(Byte* key, __m128i whole, unsigned count)
    {
        alignas(16) Byte bytes[kBlock];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), whole);
        for (unsigned piece = 8; piece != 0; piece /= 2)
            if (count >= piece) {
                memcpy(key, bytes, piece);
                memcpy(key + count - piece, bytes + count - piece, piece);
                return;
            }
    }
};

// The same by the byte permutes of AVX-512 VBMI (a lookup in each half of
// the table, and the top bit of each byte to choose between the two), and
// through a mask: functions of their own, with their set's target.
struct Permuted {
    LANGFUNC_AVX512 __attribute__((noinline)) static __m128i weights(const ByteTable& weight, const Byte*, __m128i block)
    {
        const __m512i index = _mm512_castsi128_si512(block);
        const __m512i low = _mm512_permutex2var_epi8(_mm512_loadu_si512(weight.entry), index,
                                                     _mm512_loadu_si512(weight.entry + 64));
        const __m512i high = _mm512_permutex2var_epi8(_mm512_loadu_si512(weight.entry + 128), index,
                                                      _mm512_loadu_si512(weight.entry + 192));
        // The low lanes by the vector extension: the intrinsic that casts down
        // reads an unset source, which the sanitizer build warns of.
        typedef long long Lanes __attribute__((vector_size(64)));
        const Lanes weights =
            reinterpret_cast<Lanes>(_mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high));
        return _mm_set_epi64x(weights[1], weights[0]);
    }

    LANGFUNC_AVX512 __attribute__((noinline)) static void store_first(Byte* key, __m128i whole, unsigned count)
    {
        _mm_mask_storeu_epi8(key, static_cast<__mmask16>((1u << count) - 1), whole);
    }
};

// The size of the key of a short text without skipped bytes, stored in
// `key`; or 0 when the text is not such a text (too long for its key to
// fit a block, or a sign in it), or `text` lies too near the end of its
// page to be read as a block.  Reads the whole block, which may reach past
// the text but not out of its page.
template <class Lookup>
LANGFUNC_READS_WHOLE_BLOCKS inline size_t short_key(const ByteTable& weight, bool word_sort, const Byte* text,
                                                    size_t length, Byte* key, size_t capacity)
{
    if (!within_one_page(text, kBlock)) return 0;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
    if (length < kBlock) ends |= 1u << length;
    const unsigned fits = word_sort ? 0x7FFF : 0xFFFF;  // a word key has one byte more
    if ((ends & fits) == 0) return 0;
    const unsigned n = static_cast<unsigned>(__builtin_ctz(ends));
    if (word_sort) {
        const __m128i signs = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(kApostrophe)),
                                           _mm_cmpeq_epi8(block, _mm_set1_epi8(kHyphenMinus)));
        if ((static_cast<unsigned>(_mm_movemask_epi8(signs)) & ((1u << n) - 1)) != 0) return 0;
    }
    const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i within = _mm_cmplt_epi8(place, _mm_set1_epi8(static_cast<char>(n)));
    __m128i whole = _mm_and_si128(Lookup::weights(weight, text, block), within);
    if (word_sort) {
        const __m128i flag_place = _mm_cmpeq_epi8(place, _mm_set1_epi8(static_cast<char>(n + 1)));
        whole = _mm_or_si128(whole, _mm_and_si128(flag_place, _mm_set1_epi8(kNoHighNext)));
    }
    const unsigned size = word_sort ? n + 2 : n + 1;
    if (capacity >= kBlock) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(key), whole);
    } else {
        Lookup::store_first(key, whole, capacity < size ? static_cast<unsigned>(capacity) : size);
    }
    return size;
}

}  // namespace

size_t SortKey(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    const ByteTable& weight = (flags & NORM_IGNORECASE) != 0 ? FoldedSortWeightTable : SortWeightTable;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    if (length != 0) {
        const size_t size = ActivePaths().byte_permutes
                                ? short_key<Permuted>(weight, word_sort, text, length, key, capacity)
                                : short_key<ByteByByte>(weight, word_sort, text, length, key, capacity);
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

unsigned SortKeyVersion() { return kSortKeyVersion; }

}  // namespace langfunc
