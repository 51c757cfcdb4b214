// WideCharToMultiByte: UTF-16 to Windows-1257, one byte per code unit.
#include <emmintrin.h>

#include "../module/instruction_set.h"
#include "../module/langfunc.h"
#include "code_page_table.h"
#include "module_code_page.h"
#include "reverse_code_page_table.h"
#include "terminated_length.h"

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

// Two index entries side by side in the low half of a 32-bit word: the
// second is loaded straight into the byte above the first, which costs no
// shift.
union Entries {
    uint32_t whole;
    uint8_t bytes[4];
};

// The entries of four units as one 32-bit word, the first unit's lowest; the
// units are read two to a 32-bit load, the first in its low half.  In this
// order few values are live while the entries are looked up, so that the
// eight 32-bit registers hold them all.
LANGFUNC_SSE2 inline uint32_t entries_of_4(const uint8_t* candidate, const WCHAR* src)
{
    uint32_t first, second;
    __builtin_memcpy(&first, src, sizeof first);
    __builtin_memcpy(&second, src + 2, sizeof second);
    Entries low, high;
    low.whole = candidate[first & 0xFFFF];
    low.bytes[1] = candidate[first >> 16];
    high.whole = candidate[second & 0xFFFF];
    high.bytes[1] = candidate[second >> 16];
    return low.whole | high.whole << 16;
}

// The entries of 16 units in one vector, in the order of the units.
LANGFUNC_SSE2 inline __m128i entries_of_16(const uint8_t* candidate, const WCHAR* src)
{
    const __m128i first = _mm_cvtsi32_si128(static_cast<int>(entries_of_4(candidate, src)));
    const __m128i second = _mm_cvtsi32_si128(static_cast<int>(entries_of_4(candidate, src + 4)));
    const __m128i third = _mm_cvtsi32_si128(static_cast<int>(entries_of_4(candidate, src + 8)));
    const __m128i fourth = _mm_cvtsi32_si128(static_cast<int>(entries_of_4(candidate, src + 12)));
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(first, second), _mm_unpacklo_epi32(third, fourth));
}

// An entry 0 is U+0000's byte or a unit without one; the unit tells which.
// `zeros` has bit j set for each entry 0 of `bytes`, at least one.
LANGFUNC_SSE2 __attribute__((noinline)) __m128i settle_zeros(const ReverseLookup& lookup, const WCHAR* src, __m128i bytes,
                                                             unsigned zeros, uint8_t default_byte, bool& missed)
{
    alignas(16) uint8_t settled[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(settled), bytes);
    for (; zeros != 0; zeros &= zeros - 1) {
        const int at = __builtin_ctz(zeros);
        if (src[at] == lookup.table[0]) continue;
        settled[at] = default_byte;
        missed = true;
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(settled));
}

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

// Through the index: unit by unit up to a 16-byte boundary of the target,
// then runs of 64 units below 0x80 packed in the vector registers, and after
// a run that is not, the next chunk 16 units at a time, so that text with
// letters beyond ASCII in every run pays little for the attempt.  Returns
// whether the default byte was stored.  Advanced by what is left, so that a
// count near INT_MAX cannot overflow.
LANGFUNC_SSE2 bool convert_indexed(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    if (n < kRun) return convert_short(lookup, src, dst, n, default_byte);
    Encoder<IndexSearch> encoder(IndexSearch{lookup}, default_byte);
    int i = 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i)
        dst[i] = static_cast<uint8_t>(encoder.byte_of(src[i]));
    bool missed = false;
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
    for (i += blocks; i < n; ++i) dst[i] = static_cast<uint8_t>(encoder.byte_of(src[i]));
    return missed || encoder.used_default();
}

// A short source's zero is found at one look, a long one's a piece at a
// time, and the units are then converted as counted ones, while they are
// still in the nearest cache.  Returns the units stored.
LANGFUNC_SSE2 int convert_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity,
                                     uint8_t default_byte, bool& missed)
{
    missed = false;
    return langfunc::sse2::convert_terminated_in_pieces(
        reinterpret_cast<const uint16_t*>(src), capacity,
        [&](int at, int n) { missed |= convert_indexed(lookup, src + at, dst + at, n, default_byte); });
}

}  // namespace sse2

// Returns whether the default byte was stored.
bool convert_indexed(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    if (langfunc::ActiveInstructionSet() >= langfunc::InstructionSet::Sse2)
        return sse2::convert_indexed(lookup, src, dst, n, default_byte);
    Encoder<IndexSearch> encoder(IndexSearch{lookup}, default_byte);
    convert_by_search(src, dst, n, encoder);
    return encoder.used_default();
}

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
    if (langfunc::ActiveInstructionSet() >= langfunc::InstructionSet::Sse2)
        return sse2::convert_terminated(lookup, src, dst, capacity, default_byte, missed);
    const int n = langfunc::terminated_length_scalar(reinterpret_cast<const uint16_t*>(src), capacity);
    missed = convert_indexed(lookup, src, dst, n, default_byte);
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

// Converts `units` units (-1: up to and including the zero) into a target of
// `capacity` bytes (> 0), at least one unit; returns the units converted.
int convert(const ReverseLookup* lookup, const WCHAR* src, int units, uint8_t* dst, int capacity,
            LPCSTR default_char, bool& used_default)
{
    const uint8_t default_byte = default_char ? static_cast<uint8_t>(*default_char) : '?';
    if (lookup == nullptr) {
        const int n = units_converted(src, units, capacity);
        used_default = convert_searched(src, dst, n, default_byte);
        return n;
    }
    if (units == -1) return convert_terminated(*lookup, src, dst, capacity, default_byte, used_default);
    const int n = units < capacity ? units : capacity;
    used_default = convert_indexed(*lookup, src, dst, n, default_byte);
    return n;
}

}  // namespace

// Flags are ignored.  Every code unit counts by itself, so the two halves of a
// surrogate pair are two units without a byte.  A target too small is filled
// to its capacity, which is returned; a capacity of 0 only counts, and so
// never needs the default byte.
int LANGFUNC_API WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, LPCWSTR lpWideCharStr, int cchWideChar,
                                     LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                     LPBOOL lpUsedDefaultChar)
{
    if (!langfunc::IsModuleCodePage(CodePage)) return 0;
    const ReverseLookup* lookup = langfunc::ReverseCodePageLookup();
    int count = 0;
    bool used_default = false;
    const bool has_units = cchWideChar == -1 || cchWideChar > 0;
    if (has_units && cbMultiByte == 0) {
        count = units_converted(lpWideCharStr, cchWideChar, 0);
    } else if (has_units && cbMultiByte > 0) {
        count = convert(lookup, lpWideCharStr, cchWideChar, reinterpret_cast<uint8_t*>(lpMultiByteStr), cbMultiByte,
                        lpDefaultChar, used_default);
    }
    if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = used_default ? -1 : 0;
    return count;
}
