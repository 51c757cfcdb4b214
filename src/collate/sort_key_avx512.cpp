// The sort key whose weights are looked up 64 bytes at a time by the byte
// permutes of AVX-512 VBMI (a lookup in each half of the table, and the top
// bit of each byte to choose between the two), and stored through a mask:
// a short text's whole key in one block, whatever the capacity, and a
// longer text's main part block after block where the key has room for
// all of it.  A text with a sign in word sort takes the two passes of the
// byte by byte code, as does a longer text whose key is cut short.
#include <immintrin.h>

#include "../base/lanes_avx512.h"
#include "../base/vector.h"
#include "sort_key_sse2.h"

namespace langfunc::avx512 {
namespace {

using sort_key_form::Byte;
using sort_key_form::kApostrophe;
using sort_key_form::kHyphenMinus;
using sort_key_form::kNoHighNext;

using sse2::kBlock;

// As ByteByByte (sort_key_sse2.h), by the byte permutes of AVX-512 VBMI (a lookup in each half of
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

// The longest text whose key (with its 0 and, in word sort, the sign
// part's flag) fits one block.
constexpr unsigned kLongestInOneBlock = 62;

// The first `n` (0 to 64) byte lanes: from a general register in 64-bit
// code, where that is shorter, else in the vector unit.
LANGFUNC_AVX512_INLINE __mmask64 first_lanes(unsigned n)
{
#if defined(__x86_64__)
    return _cvtu64_mask64(n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1);
#else
    return byte_lanes_below(n);
#endif
}

struct Weights {
    __m512i quarter[4];
};

LANGFUNC_AVX512_INLINE Weights load_weights(const ByteTable& weight)
{
    return {{_mm512_loadu_si512(weight.entry), _mm512_loadu_si512(weight.entry + 64),
             _mm512_loadu_si512(weight.entry + 128), _mm512_loadu_si512(weight.entry + 192)}};
}

LANGFUNC_AVX512_INLINE __m512i weights_of(const Weights& w, __m512i bytes)
{
    const __m512i low = _mm512_permutex2var_epi8(w.quarter[0], bytes, w.quarter[1]);
    const __m512i high = _mm512_permutex2var_epi8(w.quarter[2], bytes, w.quarter[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), low, high);
}

LANGFUNC_AVX512_INLINE bool has_signs(__mmask64 lanes, __m512i bytes)
{
    const __mmask64 signs = _mm512_mask_cmpeq_epi8_mask(lanes, bytes, _mm512_set1_epi8(kApostrophe)) |
                            _mm512_mask_cmpeq_epi8_mask(lanes, bytes, _mm512_set1_epi8(kHyphenMinus));
    return !_ktestz_mask64_u8(signs, signs);
}

// The key of a text that ends (at its zero byte or its length) within its
// first 62 bytes and, in word sort, has no sign: its weights up to the end,
// the end's 0 and in word sort the flag, the first `capacity` bytes of them
// stored.  0 for any other text, or one that lies too near the end of its
// page to be read as a block without a length.
LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS __attribute__((noinline)) size_t one_block_key(const ByteTable& weight, bool word_sort,
                                                                                           const Byte* text, size_t length, Byte* key,
                                                                                           size_t capacity)
{
    // A plain load where the block lies in one page: the bytes were often
    // stored just before (the UTF-8 key's conversion), and a masked load
    // waits for such a store instead of taking its bytes.
    const unsigned readable = length < 64 ? static_cast<unsigned>(length) : 64;
    const __mmask64 lanes = first_lanes(readable);
    __m512i bytes;
    if (within_one_page(text, 64)) {
        bytes = _mm512_maskz_mov_epi8(lanes, _mm512_loadu_si512(text));
    } else {
        if (readable == 64) return 0;
        bytes = _mm512_maskz_loadu_epi8(lanes, text);
    }
    // The zero bytes, and the lane just past the length.
    const __mmask64 ends = _mm512_mask_cmpeq_epi8_mask(lanes, bytes, _mm512_setzero_si512()) |
                           _kandn_mask64(lanes, first_lanes(readable + 1));
    if (_ktestz_mask64_u8(ends, ends)) return 0;
    const unsigned n = first_lane(ends);
    if (n > kLongestInOneBlock) return 0;
    const __mmask64 within = first_lanes(n);
    if (word_sort && has_signs(within, bytes)) return 0;
    __m512i whole = _mm512_maskz_mov_epi8(within, weights_of(load_weights(weight), bytes));
    if (word_sort) whole = _mm512_mask_mov_epi8(whole, _kandn_mask64(first_lanes(n + 1), first_lanes(n + 2)),
                                                _mm512_set1_epi8(kNoHighNext));
    const unsigned size = word_sort ? n + 2 : n + 1;
    _mm512_mask_storeu_epi8(key, first_lanes(capacity < size ? static_cast<unsigned>(capacity) : size), whole);
    return size;
}

// The key of the first `n` bytes of a longer text without a zero byte and,
// in word sort, without a sign, into a key with room for all of it; 0 when
// a block holds a sign.
LANGFUNC_AVX512 __attribute__((noinline)) size_t long_key(const ByteTable& weight, bool word_sort, const Byte* text,
                                                          size_t n, Byte* key)
{
    const Weights w = load_weights(weight);
    for (size_t at = 0; at < n; at += 64) {
        const __mmask64 lanes = first_lanes(n - at < 64 ? static_cast<unsigned>(n - at) : 64);
        const __m512i bytes = _mm512_maskz_loadu_epi8(lanes, text + at);
        if (word_sort && has_signs(lanes, bytes)) return 0;
        _mm512_mask_storeu_epi8(key + at, lanes, weights_of(w, bytes));
    }
    key[n] = 0;
    if (!word_sort) return n + 1;
    key[n + 1] = kNoHighNext;
    return n + 2;
}

// The short key of sort_key_on: the SSE2 block for the shortest texts,
// most words, where its compares are quicker than the opmasks of a wider
// block; one wide block for the others to 62 bytes, else the blocks of a
// longer text where the key has room for it.
struct Blocks {
    static size_t key(const ByteTable& weight, bool word_sort, const Byte* text, size_t length, Byte* key,
                      size_t capacity)
    {
        if (const size_t size = sse2::short_key<Permuted>(weight, word_sort, text, length, key, capacity))
            return size;
        if (const size_t size = one_block_key(weight, word_sort, text, length, key, capacity)) return size;
        const size_t n = sort_key_form::text_length(text, length);
        if (n <= kLongestInOneBlock || capacity < (word_sort ? 2 * n + 2 : n + 1)) return 0;
        return long_key(weight, word_sort, text, n, key);
    }
};

}  // namespace

size_t sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    return sort_key_on<Blocks>(flags, text, length, key, capacity);
}

}  // namespace langfunc::avx512
