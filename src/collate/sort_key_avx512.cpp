// The sort key whose short key looks the weights of its block up by the
// byte permutes of AVX-512 VBMI, and stores them through a mask.
#include <immintrin.h>

#include "sort_key_sse2.h"

namespace langfunc::avx512 {
namespace {

using sort_key_form::Byte;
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

}  // namespace

size_t sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    return sort_key_on<sse2::ShortKey<Permuted>>(flags, text, length, key, capacity);
}

}  // namespace langfunc::avx512
