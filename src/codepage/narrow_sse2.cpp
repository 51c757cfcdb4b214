// WideCharToMultiByte with SSE2: ASCII packed 64 units a step,
// other units through the index, 16 entries built in a vector register.
#include <emmintrin.h>

#include "../base/streaming_sse2.h"
#include "../base/string_length_sse2.h"
#include "narrow.h"
#include "unit_entries.h"

namespace langfunc::sse2 {
namespace {

// True when all units of `units` are below 0x80, their own bytes.
LANGFUNC_SSE2 inline bool all_ascii(__m128i units)
{
    const __m128i high_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high_bits), _mm_setzero_si128())) == 0xFFFF;
}

// Units below 0x80 are their own bytes: 64 at a time in the vector
// registers when all are, which keeps the choice rare enough to be predicted.
// Returns false, storing nothing, when any unit is not.
LANGFUNC_SSE2 inline bool pack_ascii(const WCHAR* src, uint8_t* dst)
{
    const auto* blocks = reinterpret_cast<const __m128i*>(src);
    __m128i any = _mm_setzero_si128();
    for (int j = 0; j < 8; ++j) any = _mm_or_si128(any, _mm_loadu_si128(blocks + j));
    if (!all_ascii(any)) return false;
    for (int j = 0; j < 4; ++j) {
        const __m128i packed = _mm_packus_epi16(_mm_loadu_si128(blocks + 2 * j), _mm_loadu_si128(blocks + 2 * j + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * j), packed);
    }
    return true;
}

template <typename Search>
LANGFUNC_SSE2 void convert_counted(const WCHAR* src, uint8_t* dst, int n, Encoder<Search>& encoder)
{
    int i = 0;
    for (; n - i >= 64; i += 64) {
        if (pack_ascii(src + i, dst + i)) continue;
        for (int j = 0; j < 64; ++j) dst[i + j] = static_cast<uint8_t>(encoder.byte_of(src[i + j]));
    }
    narrow_by_search(src + i, dst + i, n - i, encoder);
}

// `n` units, a multiple of 16, to a target aligned to 16 bytes: each 16
// entries built in the vector registers, their zeros found at once and
// settled, then one store, so that the target is written only once.
// Returns whether the default byte was stored.
LANGFUNC_SSE2 __attribute__((noinline)) bool lookup_blocks(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n,
                                                           uint8_t default_byte)
{
    bool used_default = false;
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < n; i += 16) {
        __m128i bytes = entries_of_16(lookup.byte_index, src + i);
        const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
        if (__builtin_expect(zeros != 0, 0)) bytes = settle_zeros(lookup, src + i, bytes, zeros, default_byte, used_default);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
    }
    return used_default;
}

// Asks for the chunk kSse2NarrowAhead units on to be fetched into the cache
// while this one is converted.  Only units of the source are asked for.
LANGFUNC_SSE2 inline void fetch_ahead(const WCHAR* src, int left)
{
    if (left < kSse2NarrowAhead + kSse2NarrowChunk) return;
    for (int k = 0; k < kSse2NarrowChunk; k += 32)
        _mm_prefetch(reinterpret_cast<const char*>(src + kSse2NarrowAhead + k), _MM_HINT_T0);
}

// Eight units to their bytes through the index, stored as one 64-bit word;
// in short text a choice by the units (ASCII or not) would be mispredicted
// too often to pay.  An entry 0 of a unit U+0000 (a terminator) is its
// byte and needs no settling.
LANGFUNC_SSE2 inline void narrow8(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, uint8_t default_byte,
                                  bool& used_default)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i bytes = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(entries_of_4(lookup.byte_index, src))),
                                       _mm_cvtsi32_si128(static_cast<int>(entries_of_4(lookup.byte_index, src + 4))));
    const __m128i zero_entries = _mm_andnot_si128(_mm_packs_epi16(_mm_cmpeq_epi16(units, zero), zero),
                                                  _mm_cmpeq_epi8(bytes, zero));
    const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(zero_entries)) & 0xFF;
    if (zeros != 0) bytes = settle_zeros(lookup, src, bytes, zeros, default_byte, used_default);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), bytes);
}

// Fewer than 64 units, in blocks of 8; the units that fill no block are
// converted as the last 8, over bytes already stored with the same values.
}  // namespace

LANGFUNC_SSE2 bool narrow_few(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    bool used_default = false;
    if (n < 8) {
        Encoder<IndexSearch> encoder(IndexSearch{lookup}, default_byte);
        narrow_by_search(src, dst, n, encoder);
        return encoder.used_default();
    }
    int i = 0;
    for (; n - i >= 8; i += 8) narrow8(lookup, src + i, dst + i, default_byte, used_default);
    if (i < n) narrow8(lookup, src + n - 8, dst + n - 8, default_byte, used_default);
    return used_default;
}

// From a target aligned to 16: steps of 64 units below 0x80 packed in the
// vector registers, and after a step that is not, the next chunk 16 units at
// a time, so that text with letters beyond ASCII in every step pays little
// for the attempt.  Returns the units converted, all but the last few that
// fill no block of 16.  Advanced by what is left, so that a count near
// INT_MAX cannot overflow.
namespace {

LANGFUNC_SSE2 int convert_aligned(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n,
                                  uint8_t default_byte, bool& used_default)
{
    int i = 0;
    while (n - i >= kAsciiStep) {
        fetch_ahead(src + i, n - i);
        if (pack_ascii(src + i, dst + i)) {
            i += kAsciiStep;
            continue;
        }
        const int units = n - i < kSse2NarrowChunk ? (n - i) & ~15 : kSse2NarrowChunk;
        used_default |= lookup_blocks(lookup, src + i, dst + i, units, default_byte);
        i += units;
    }
    const int blocks = (n - i) & ~15;
    used_default |= lookup_blocks(lookup, src + i, dst + i, blocks, default_byte);
    return i + blocks;
}

// At least 64 units through the index: unit by unit up to a 16-byte boundary
// of the target, then whole blocks, and the rest unit by unit.  Returns
// whether the default byte was stored.  The stores are never streamed:
// this loop is bound by its lookups, and its 16-byte streamed stores,
// apart in time, measured slower than ordinary ones even on long targets.
}  // namespace

LANGFUNC_SSE2 bool narrow_many(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    Encoder<IndexSearch> encoder(IndexSearch{lookup}, default_byte);
    int i = static_cast<int>(bytes_to_alignment(dst, 16));
    narrow_by_search(src, dst, i, encoder);
    bool used_default = false;
    i += convert_aligned(lookup, src + i, dst + i, n - i, default_byte, used_default);
    narrow_by_search(src + i, dst + i, n - i, encoder);
    return used_default || encoder.used_default();
}

// A short source's zero is found at one look, a long one's a piece at a
// time, and the units are then converted as counted ones, while they are
// still in the nearest cache.
LANGFUNC_SSE2 int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity,
                                    uint8_t default_byte, bool& used_default)
{
    used_default = false;
    return convert_terminated_in_pieces(reinterpret_cast<const uint16_t*>(src), capacity, [&](int at, int n) {
        used_default |= n < kFewUnits ? narrow_few(lookup, src + at, dst + at, n, default_byte)
                                      : narrow_many(lookup, src + at, dst + at, n, default_byte);
    });
}

bool narrow_searched(const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    Encoder<TableSearch> encoder(TableSearch{}, default_byte);
    convert_counted(src, dst, n, encoder);
    return encoder.used_default();
}

}  // namespace langfunc::sse2
