// The key of a short text in one block of 16 bytes with SSE2 (see
// sort_key.h for the key's form), over a lookup of the block's weights:
// ByteByByte here, Permuted (AVX-512 VBMI) in sort_key_avx512.cpp.
#ifndef LANGFUNC_SORT_KEY_SSE2_H
#define LANGFUNC_SORT_KEY_SSE2_H

#include <emmintrin.h>
#include <string.h>

#include "../base/instruction_set.h"
#include "../base/vector.h"
#include "sort_key_kernels.h"

namespace langfunc::sse2 {

using sort_key_form::Byte;
using sort_key_form::kApostrophe;
using sort_key_form::kHyphenMinus;
using sort_key_form::kNoHighNext;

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

// The size of the key of a short text without skipped bytes, stored in
// `key`; or 0 when the text is not such a text (too long for its key to
// fit a block, or a sign in it), or `text` lies too near the end of its
// page to be read as a block.  Reads the whole block, which may reach past
// the text but not out of its page.
template <class Lookup>
LANGFUNC_READS_WHOLE_BLOCKS LANGFUNC_BLOCK_READER_INLINE size_t short_key(const ByteTable& weight, bool word_sort, const Byte* text,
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

// The short key of sort_key_on over `Lookup`.
template <class Lookup>
struct ShortKey {
    __attribute__((always_inline)) static size_t key(const ByteTable& weight, bool word_sort, const Byte* text, size_t length, Byte* key,
                                                     size_t capacity)
    {
        return short_key<Lookup>(weight, word_sort, text, length, key, capacity);
    }
};

}  // namespace langfunc::sse2

#endif
