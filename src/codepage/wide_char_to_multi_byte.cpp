// WideCharToMultiByte: UTF-16 to Windows-1257, one byte per code unit.
#include <emmintrin.h>

#include "../module/instruction_set.h"
#include "../module/langfunc.h"
#include "../module/streaming.h"
#include "code_page_table.h"
#include "module_code_page.h"
#include "narrow_avx2.h"
#include "reverse_code_page_table.h"
#include "terminated_length.h"
#include "unit_entries.h"

namespace {

using langfunc::CodePageTable;
using langfunc::ReverseLookup;

// The first-match search through the reverse table's index.
struct IndexSearch {
    const ReverseLookup& lookup;
    int operator()(WCHAR unit) const { return langfunc::ByteOfUnit(lookup, unit); }
};

// Without storage for the reverse table: CodePageTable holds the same units
// in the same order.
struct TableSearch {
    int operator()(WCHAR unit) const
    {
        for (int k = 0; k < 256; ++k)
            if (CodePageTable[k] == unit) return k;
        return -1;
    }
};

// The bytes of one converting call: the search of each unit, the default
// byte for the units that have none (rare in text, so kept off the straight
// path), and whether it was needed.
template <typename Search>
class Encoder {
public:
    Encoder(Search search, uint8_t default_byte) : search_(search), default_byte_(default_byte) {}

    uint32_t byte_of(WCHAR unit)
    {
        const int k = search_(unit);
        if (__builtin_expect(k < 0, 0)) {
            missed_ = true;
            return default_byte_;
        }
        return static_cast<uint32_t>(k);
    }

    bool used_default() const { return missed_; }

private:
    Search search_;
    uint32_t default_byte_;
    bool missed_ = false;
};

template <typename Search>
void convert_by_search(const WCHAR* src, uint8_t* dst, int n, Encoder<Search>& encoder)
{
    for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(encoder.byte_of(src[i]));
}

namespace sse2 {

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
    convert_by_search(src + i, dst + i, n - i, encoder);
}

using langfunc::sse2::entries_of_16;
using langfunc::sse2::entries_of_4;
using langfunc::sse2::settle_zeros;

// `n` units, a multiple of 16, to a target aligned to 16 bytes: each 16
// entries built in the vector registers, their zeros found at once and
// settled, then one store, so that the target is written only once.
// Returns whether the default byte was stored.
LANGFUNC_SSE2 __attribute__((noinline)) bool lookup_blocks(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n,
                                                           uint8_t default_byte)
{
    bool missed = false;
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < n; i += 16) {
        __m128i bytes = entries_of_16(lookup.candidate, src + i);
        const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
        if (__builtin_expect(zeros != 0, 0)) bytes = settle_zeros(lookup, src + i, bytes, zeros, default_byte, missed);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
    }
    return missed;
}

constexpr int kRun = 64;      // units of one attempt to pack ASCII
constexpr int kChunk = 512;   // units looked up after a failed attempt
constexpr int kAhead = 1536;  // units between the chunk and what is fetched

// Asks for the chunk `kAhead` units on to be fetched into the cache while
// this one is converted; the hardware's own prefetching falls behind on long
// text.  Only units of the source are asked for.
LANGFUNC_SSE2 inline void fetch_ahead(const WCHAR* src, int left)
{
    if (left < kAhead + kChunk) return;
    for (int k = 0; k < kChunk; k += 32) _mm_prefetch(reinterpret_cast<const char*>(src + kAhead + k), _MM_HINT_T0);
}

// Eight units to their bytes through the index, stored as one 64-bit word;
// in short text a choice by the units (ASCII or not) would be mispredicted
// too often to pay.  An entry 0 of a unit U+0000 (a terminator) is its
// byte and needs no settling.
LANGFUNC_SSE2 inline void narrow8(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, uint8_t default_byte,
                                  bool& missed)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i bytes = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(entries_of_4(lookup.candidate, src))),
                                       _mm_cvtsi32_si128(static_cast<int>(entries_of_4(lookup.candidate, src + 4))));
    const __m128i zero_entries = _mm_andnot_si128(_mm_packs_epi16(_mm_cmpeq_epi16(units, zero), zero),
                                                  _mm_cmpeq_epi8(bytes, zero));
    const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(zero_entries)) & 0xFF;
    if (zeros != 0) bytes = settle_zeros(lookup, src, bytes, zeros, default_byte, missed);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), bytes);
}

// Fewer than 64 units, in blocks of 8; the units that fill no block are
// converted as the last 8, over bytes already stored with the same values.
LANGFUNC_SSE2 bool convert_short(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n,
                                 uint8_t default_byte)
{
    bool missed = false;
    if (n < 8) {
        Encoder<IndexSearch> encoder(IndexSearch{lookup}, default_byte);
        convert_by_search(src, dst, n, encoder);
        return encoder.used_default();
    }
    int i = 0;
    for (; n - i >= 8; i += 8) narrow8(lookup, src + i, dst + i, default_byte, missed);
    if (i < n) narrow8(lookup, src + n - 8, dst + n - 8, default_byte, missed);
    return missed;
}

// From a target aligned to 16: runs of 64 units below 0x80 packed in the
// vector registers, and after a run that is not, the next chunk 16 units at
// a time, so that text with letters beyond ASCII in every run pays little
// for the attempt.  Returns the units converted, all but the last few that
// fill no block of 16.  Advanced by what is left, so that a count near
// INT_MAX cannot overflow.
LANGFUNC_SSE2 int convert_aligned(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n,
                                  uint8_t default_byte, bool& missed)
{
    int i = 0;
    while (n - i >= kRun) {
        fetch_ahead(src + i, n - i);
        if (pack_ascii(src + i, dst + i)) {
            i += kRun;
            continue;
        }
        const int units = n - i < kChunk ? (n - i) & ~15 : kChunk;
        missed |= lookup_blocks(lookup, src + i, dst + i, units, default_byte);
        i += units;
    }
    const int blocks = (n - i) & ~15;
    missed |= lookup_blocks(lookup, src + i, dst + i, blocks, default_byte);
    return i + blocks;
}

// At least 64 units through the index: unit by unit up to a 16-byte boundary
// of the target, then whole blocks, and the rest unit by unit.  Returns
// whether the default byte was stored.  The stores are never streamed:
// this loop is bound by its lookups, and its 16-byte streamed stores,
// apart in time, measured slower than ordinary ones even on long targets.
LANGFUNC_SSE2 bool convert_long(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    Encoder<IndexSearch> encoder(IndexSearch{lookup}, default_byte);
    int i = static_cast<int>(langfunc::bytes_to_alignment(dst, 16));
    convert_by_search(src, dst, i, encoder);
    bool missed = false;
    i += convert_aligned(lookup, src + i, dst + i, n - i, default_byte, missed);
    convert_by_search(src + i, dst + i, n - i, encoder);
    return missed || encoder.used_default();
}

}  // namespace sse2

// True when a source of `units` units and its target are too long to stay in
// the caches.
bool worth_streaming(int units)
{
    return langfunc::worth_streaming(sizeof(WCHAR) * static_cast<size_t>(units), static_cast<size_t>(units));
}

// Fewer than 64 units through the index on SSE2 or AVX2.
bool convert_few(langfunc::InstructionSet set, const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n,
                 uint8_t default_byte)
{
    if (set == langfunc::InstructionSet::Avx2 && n >= 8)
        return langfunc::avx2::convert_short(lookup, src, dst, n, default_byte);
    return sse2::convert_short(lookup, src, dst, n, default_byte);
}

// Longer sources, and all on the scalar set; the AVX2 loop meets memory as
// `memory` says.  Kept apart, so that a short call builds no `memory`.
__attribute__((noinline)) bool convert_many(langfunc::InstructionSet set, const ReverseLookup& lookup, const WCHAR* src,
                                            uint8_t* dst, int n, uint8_t default_byte, langfunc::avx2::MemoryUse memory)
{
    using langfunc::InstructionSet;
    if (set == InstructionSet::Avx2) return langfunc::avx2::convert_long(lookup, src, dst, n, default_byte, memory);
    if (set == InstructionSet::Sse2) return sse2::convert_long(lookup, src, dst, n, default_byte);
    Encoder<IndexSearch> encoder(IndexSearch{lookup}, default_byte);
    convert_by_search(src, dst, n, encoder);
    return encoder.used_default();
}

// `n` units through the index on instruction set `set`, `memory(n)` telling
// how a long conversion meets memory.  Returns whether the default byte was
// stored.
template <typename Memory>
inline __attribute__((always_inline)) bool convert_indexed(langfunc::InstructionSet set, const ReverseLookup& lookup,
                                                           const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte,
                                                           Memory memory)
{
    if (set >= langfunc::InstructionSet::Sse2 && n < sse2::kRun) return convert_few(set, lookup, src, dst, n, default_byte);
    return convert_many(set, lookup, src, dst, n, default_byte, memory(n));
}

// A counted source: each AVX2 block asks for the source line kLineAhead
// units on, within the source.
constexpr int kLineAhead = 1024;

langfunc::avx2::MemoryUse counted_memory_use(int n)
{
    return {worth_streaming(n), kLineAhead, n};
}

namespace sse2 {

// A short source's zero is found at one look, a long one's a piece at a
// time, and the units are then converted as counted ones, while they are
// still in the nearest cache.  Returns the units stored.
LANGFUNC_SSE2 int convert_terminated(langfunc::InstructionSet set, const ReverseLookup& lookup, const WCHAR* src,
                                     uint8_t* dst, int capacity, uint8_t default_byte, bool& missed)
{
    missed = false;
    return langfunc::sse2::convert_terminated_in_pieces(reinterpret_cast<const uint16_t*>(src), capacity, [&](int at, int n) {
        missed |= convert_indexed(set, lookup, src + at, dst + at, n, default_byte, counted_memory_use);
    });
}

// On AVX2 the zero of a source longer than 64 units is sought while it is
// converted; a shorter one is measured first, at one look when it can be.
// A first look that found no zero among 64 units in one page hands the
// source on without measuring them again.
LANGFUNC_SSE2 int convert_terminated_avx2(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity,
                                          uint8_t default_byte, bool& missed)
{
    constexpr int kShort = langfunc::sse2::kShortSource;
    const auto* units = reinterpret_cast<const uint16_t*>(src);
    int n = langfunc::sse2::short_terminated_length(units, capacity);
    if (n == 0) {
        if (langfunc::within_one_page(src, kShort * sizeof(WCHAR)))
            return langfunc::avx2::convert_terminated(lookup, src, dst, capacity, default_byte, missed);
        n = langfunc::sse2::terminated_length(units, capacity < kShort ? capacity : kShort);
        if (n == kShort && src[kShort - 1] != 0 && capacity > kShort)
            return langfunc::avx2::convert_terminated(lookup, src, dst, capacity, default_byte, missed);
    }
    missed = convert_indexed(langfunc::InstructionSet::Avx2, lookup, src, dst, n, default_byte, counted_memory_use);
    return n;
}

}  // namespace sse2

bool convert_searched(const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    Encoder<TableSearch> encoder(TableSearch{}, default_byte);
    if (langfunc::ActiveInstructionSet() >= langfunc::InstructionSet::Sse2)
        sse2::convert_counted(src, dst, n, encoder);
    else
        convert_by_search(src, dst, n, encoder);
    return encoder.used_default();
}

// Up to and including the zero, and no further than `capacity` (> 0).
int convert_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity,
                       uint8_t default_byte, bool& missed)
{
    const langfunc::InstructionSet set = langfunc::ActiveInstructionSet();
    if (set == langfunc::InstructionSet::Avx2)
        return sse2::convert_terminated_avx2(lookup, src, dst, capacity, default_byte, missed);
    if (set >= langfunc::InstructionSet::Sse2)
        return sse2::convert_terminated(set, lookup, src, dst, capacity, default_byte, missed);
    const int n = langfunc::terminated_length_scalar(reinterpret_cast<const uint16_t*>(src), capacity);
    missed = convert_indexed(set, lookup, src, dst, n, default_byte, counted_memory_use);
    return n;
}

// The units a call converts: with -1 up to and including the zero, and never
// more than the target holds (a capacity of 0 only counts).
int units_converted(const WCHAR* src, int units, int capacity)
{
    const int limit = capacity == 0 ? INT32_MAX : capacity;
    if (units == -1) return langfunc::terminated_length(reinterpret_cast<const uint16_t*>(src), limit);
    return units < limit ? units : limit;
}

uint8_t default_byte_of(LPCSTR default_char)
{
    return default_char ? static_cast<uint8_t>(*default_char) : '?';
}

void tell_used_default(LPBOOL used_default_char, bool used_default)
{
    if (used_default_char != nullptr) *used_default_char = used_default ? -1 : 0;
}

// Converts `units` units (-1: up to and including the zero) into a target of
// `capacity` bytes (> 0), at least one unit; returns the units converted.
// The export converts a counted source through the index itself, so a
// source here is -1 when there is an index.
int convert(const ReverseLookup* lookup, const WCHAR* src, int units, uint8_t* dst, int capacity,
            LPCSTR default_char, bool& used_default)
{
    const uint8_t default_byte = default_byte_of(default_char);
    if (lookup != nullptr) return convert_terminated(*lookup, src, dst, capacity, default_byte, used_default);
    const int n = units_converted(src, units, capacity);
    used_default = convert_searched(src, dst, n, default_byte);
    return n;
}

// Every call but a counted conversion through the index: -1 sources,
// counting, and the calls without storage for the index.  A function of its
// own, so that a counted call does not save the registers these need.
__attribute__((noinline)) int convert_call(const ReverseLookup* lookup, LPCWSTR lpWideCharStr, int cchWideChar,
                                           LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                           LPBOOL lpUsedDefaultChar)
{
    int count = 0;
    bool used_default = false;
    const bool has_units = cchWideChar == -1 || cchWideChar > 0;
    if (has_units && cbMultiByte == 0) {
        count = units_converted(lpWideCharStr, cchWideChar, 0);
    } else if (has_units && cbMultiByte > 0) {
        count = convert(lookup, lpWideCharStr, cchWideChar, reinterpret_cast<uint8_t*>(lpMultiByteStr), cbMultiByte,
                        lpDefaultChar, used_default);
    }
    tell_used_default(lpUsedDefaultChar, used_default);
    return count;
}

}  // namespace

// Flags are ignored.  Every code unit counts by itself, so the two halves of a
// surrogate pair are two units without a byte.  A target too small is filled
// to its capacity, which is returned; a capacity of 0 only counts, and so
// never needs the default byte.  A counted conversion through the index, the
// common call, takes the shortest way.
int LANGFUNC_API WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, LPCWSTR lpWideCharStr, int cchWideChar,
                                     LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                     LPBOOL lpUsedDefaultChar)
{
    if (!langfunc::IsModuleCodePage(CodePage)) return 0;
    const ReverseLookup* lookup = langfunc::ReverseCodePageLookup();
    if (cchWideChar <= 0 || cbMultiByte <= 0 || lookup == nullptr)
        return convert_call(lookup, lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte, lpDefaultChar,
                            lpUsedDefaultChar);
    const int n = cchWideChar < cbMultiByte ? cchWideChar : cbMultiByte;
    const bool used_default = convert_indexed(langfunc::ActiveInstructionSet(), *lookup, lpWideCharStr,
                                              reinterpret_cast<uint8_t*>(lpMultiByteStr), n,
                                              default_byte_of(lpDefaultChar), counted_memory_use);
    tell_used_default(lpUsedDefaultChar, used_default);
    return n;
}
