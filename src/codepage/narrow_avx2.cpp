// WideCharToMultiByte with AVX2: 32 units a block.  A step of 64 units below
// 0x80 is packed; any other block is looked up in the rows of
// low_unit_rows.h by VPSHUFB, and a block with a unit that came out 0 there
// (a unit from 0x180 on, or one without a byte) through the index, a load
// for each.  Each block is settled before its one store.
#include <immintrin.h>

#include "../base/streaming_avx2.h"
#include "../base/string_length_sse2.h"
#include "low_unit_rows.h"
#include "narrow.h"
#include "unit_entries.h"

namespace langfunc::avx2 {
namespace {

// How a long conversion meets memory: whether the blocks from an aligned
// target address on are streamed, and how many units ahead of each block its
// source line is asked for, as long as that lies within the first
// `readable` units of the source (at least the units converted).
struct MemoryUse {
    bool stream;
    int ahead;
    int readable;
};

// The constants of a block's lookup: vectors, and the rows' tables.
struct LowUnitConstants {
    __m256i up_to_ff;    // the units are taken up to 0xFF for their low bytes
    __m256i extended_a;  // the first unit of the Latin Extended-A rows
    __m256i row_width;   // the units of a row
    const RowDeltas* extended_a_rows;
    const RowDeltas* latin1_rows;
};

LANGFUNC_AVX2_INLINE LowUnitConstants low_unit_constants()
{
    return {_mm256_set1_epi16(0xFF), _mm256_set1_epi16(static_cast<short>(kExtendedAUnits)), _mm256_set1_epi8(16),
            &kExtendedARows, &kLatin1Rows};
}

// The constants out of the compiler's sight, for a long loop: the 32-bit
// build, which has no register to keep them in, then reloads each from the
// stack, one load, instead of building it anew for every block in three
// instructions.
LANGFUNC_AVX2_INLINE LowUnitConstants built_once(LowUnitConstants k)
{
    __asm__(""
            : "+x"(k.up_to_ff), "+x"(k.extended_a), "+x"(k.row_width));
    return k;
}

// The rows' tables out of the compiler's sight, for a short call's block:
// each block then loads each row as it needs it.  Left in view, the rows
// that two blocks share are loaded once and held in registers, which on
// x64 are then saved and restored on every call (xmm6 to xmm15 belong to
// the caller there).
LANGFUNC_AVX2_INLINE LowUnitConstants rows_from_memory(LowUnitConstants k)
{
    __asm__(""
            : "+r"(k.extended_a_rows), "+r"(k.latin1_rows));
    return k;
}

// The entries of `table` (base/row_lookup.h) for each lane whose index is
// 0 to 0x7F, 0 for each negative one.
LANGFUNC_AVX2_INLINE __m256i look_up_units(const RowDeltas& table, __m256i index, __m256i row_width)
{
    return look_up_rows<0, true>(table, table.deltas[0], index, row_width);
}

// The entries of 32 units, in the lane order of a pack of `first` and
// `second`, whose bytes `low` holds, up to 0xFF; 0 for every unit from 0x180
// on, which the rows do not hold.  Below 0x80 a unit is its own byte; the
// Latin Extended-A rows are indexed by the unit less 0x100, with signed
// saturation: negative below 0x100, and 0x7F, the place of U+017F, from
// 0x17F to 0x80FF.  The Latin-1 rows are indexed by the low byte less 0x80:
// negative below 0x80, and 0x7F, the place of U+00FF, from 0xFF on.  U+00FF
// and U+017F have no byte, so their places add nothing.  The Latin-1 rows
// are only looked up when a unit may lie in them.
static_assert(index_entry_of(0x00FF) == 0 && index_entry_of(0x017F) == 0, "the rows' last places hold no byte");
LANGFUNC_AVX2_INLINE __m256i entries_of_low_units(__m256i first, __m256i second, __m256i low,
                                                  const LowUnitConstants& k)
{
    const __m256i extended_index =
        _mm256_packs_epi16(_mm256_sub_epi16(first, k.extended_a), _mm256_sub_epi16(second, k.extended_a));
    __m256i entries = look_up_units(*k.extended_a_rows, extended_index, k.row_width);
    const unsigned beyond_ascii = static_cast<unsigned>(_mm256_movemask_epi8(low));
    const unsigned below_extended_a = static_cast<unsigned>(_mm256_movemask_epi8(extended_index));
    if (__builtin_expect((beyond_ascii & below_extended_a) != 0, 0)) {
        const __m256i latin1_index = _mm256_xor_si256(low, _mm256_set1_epi8(static_cast<char>(0x80)));
        entries = _mm256_xor_si256(entries, look_up_units(*k.latin1_rows, latin1_index, k.row_width));
    }
    return _mm256_blendv_epi8(low, entries, low);  // the units below 0x80 are their own bytes
}

// The low bytes of the units of `first` and `second`, each taken up to 0xFF,
// in the lane order of their pack.
LANGFUNC_AVX2_INLINE __m256i low_bytes(__m256i first, __m256i second, const LowUnitConstants& k)
{
    return _mm256_packus_epi16(_mm256_min_epu16(first, k.up_to_ff), _mm256_min_epu16(second, k.up_to_ff));
}

// The index's entries of the block's units, in order, a load for each.
template <int kUnits>
LANGFUNC_AVX2_INLINE __m256i indexed_block(const ReverseLookup& lookup, const WCHAR* src)
{
    if constexpr (kUnits == 32)
        return _mm256_setr_m128i(sse2::entries_of_16(lookup.byte_index, src),
                                 sse2::entries_of_16(lookup.byte_index, src + 16));
    if constexpr (kUnits == 16) return _mm256_castsi128_si256(sse2::entries_of_16(lookup.byte_index, src));
    const __m128i low = _mm_cvtsi32_si128(static_cast<int>(sse2::entries_of_4(lookup.byte_index, src)));
    const __m128i high = _mm_cvtsi32_si128(static_cast<int>(sse2::entries_of_4(lookup.byte_index, src + 4)));
    return _mm256_castsi128_si256(_mm_unpacklo_epi32(low, high));
}

// The bytes of a block with a unit the rows do not map, in order, through
// the index; an entry 0 of a unit other than U+0000 (a unit without a byte)
// takes the default byte.  `first` and `second` are the block's units.
template <int kUnits>
LANGFUNC_AVX2_INLINE __m256i indexed_bytes(const ReverseLookup& lookup, const WCHAR* src, __m256i first, __m256i second,
                                           uint8_t default_byte, bool& used_default)
{
    constexpr unsigned kLanes = kUnits == 32 ? ~0u : (1u << kUnits) - 1;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bytes = indexed_block<kUnits>(lookup, src);
    const __m256i zero_units = _mm256_permute4x64_epi64(
        _mm256_packs_epi16(_mm256_cmpeq_epi16(first, zero), _mm256_cmpeq_epi16(second, zero)), 0xD8);
    const __m256i without_byte = _mm256_andnot_si256(zero_units, _mm256_cmpeq_epi8(bytes, zero));
    if ((static_cast<unsigned>(_mm256_movemask_epi8(without_byte)) & kLanes) == 0) return bytes;
    used_default = true;
    return _mm256_blendv_epi8(bytes, _mm256_set1_epi8(static_cast<char>(default_byte)), without_byte);
}

// The units of a block of `kUnits` (32, 16 or 8) at `src`, in the vectors
// whose pack, once its 64-bit quarters are put in order, begins with their
// bytes: a block of fewer than 32 fills both.
template <int kUnits>
LANGFUNC_AVX2_INLINE void load_block(const WCHAR* src, __m256i& first, __m256i& second)
{
    if constexpr (kUnits == 32) {
        first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
        second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 16));
    } else if constexpr (kUnits == 16) {
        first = second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    } else {
        first = second = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    }
}

// The bytes of the block of `kUnits` units at `src`, in order from the
// lowest byte, without a choice by ASCII, which in text with letters beyond
// it every few words would be mispredicted too often.  Through the rows,
// and through the index when a unit other than U+0000 came out 0 there (a
// unit from 0x180 on, or one without a byte).
template <int kUnits>
LANGFUNC_AVX2_INLINE __m256i bytes_of_block(const ReverseLookup& lookup, const WCHAR* src, uint8_t default_byte,
                                            bool& used_default, const LowUnitConstants& k)
{
    __m256i first, second;
    load_block<kUnits>(src, first, second);
    const __m256i low = low_bytes(first, second, k);
    const __m256i entries = entries_of_low_units(first, second, low, k);
    const __m256i zero = _mm256_setzero_si256();
    if (__builtin_expect(_mm256_testc_si256(_mm256_cmpeq_epi8(low, zero), _mm256_cmpeq_epi8(entries, zero)), 1))
        return _mm256_permute4x64_epi64(entries, 0xD8);
    return indexed_bytes<kUnits>(lookup, src, first, second, default_byte, used_default);
}

LANGFUNC_AVX2_INLINE __m256i bytes_of_32(const ReverseLookup& lookup, const WCHAR* src, uint8_t default_byte,
                                         bool& used_default)
{
    return bytes_of_block<32>(lookup, src, default_byte, used_default, low_unit_constants());
}

// A block of a zero-terminated source that may reach past its zero, never
// into a page that the string does not reach.  A function of its own that
// the address sanitizer skips, so that the loops that read such blocks
// stay instrumented (code it instruments must not be inlined into a
// function it skips: its marks on the stack would outlive the call).
LANGFUNC_AVX2 LANGFUNC_READS_WHOLE_BLOCKS inline __m256i load_whole(const WCHAR* src)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
}

// bytes_of_32 for a zero-terminated source, which also finds its zero: the
// place of the first unit U+0000 in the block, with `bytes` unset, or 32
// when it holds none.  Only such a unit has a low byte 0 (the units are
// taken up to 0xFF), and it has an entry 0, so a block without a 0 entry,
// the usual one, is settled by that test alone.
LANGFUNC_AVX2_INLINE int zero_free_bytes_of_32(const ReverseLookup& lookup, const WCHAR* src, uint8_t default_byte,
                                               bool& used_default, const LowUnitConstants& k, __m256i& bytes)
{
    const __m256i first = load_whole(src), second = load_whole(src + 16);
    const __m256i low = low_bytes(first, second, k);
    const __m256i entries = entries_of_low_units(first, second, low, k);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i zero_entries = _mm256_cmpeq_epi8(entries, zero);
    if (__builtin_expect(_mm256_testz_si256(zero_entries, zero_entries), 1)) {
        bytes = _mm256_permute4x64_epi64(entries, 0xD8);
        return 32;
    }
    const __m256i zero_units = _mm256_permute4x64_epi64(_mm256_cmpeq_epi8(low, zero), 0xD8);
    const unsigned zeros = static_cast<unsigned>(_mm256_movemask_epi8(zero_units));
    if (zeros != 0) return __builtin_ctz(zeros);
    bytes = indexed_bytes<32>(lookup, src, first, second, default_byte, used_default);
    return 32;
}

// The block of `kUnits` units at `src`, stored in the ordinary way.
template <int kUnits>
LANGFUNC_AVX2_INLINE void convert_block_at(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst,
                                           uint8_t default_byte, bool& used_default)
{
    const __m256i bytes = bytes_of_block<kUnits>(lookup, src, default_byte, used_default, rows_from_memory(low_unit_constants()));
    if constexpr (kUnits == 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), bytes);
    else if constexpr (kUnits == 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(bytes));
    else
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(bytes));
}

// Two blocks of `kUnits`, the first and the last, which cover 2 * kUnits
// units or fewer, over bytes that both store with the same values.
template <int kUnits>
LANGFUNC_AVX2_INLINE bool convert_two_blocks(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n,
                                             uint8_t default_byte)
{
    bool used_default = false;
    convert_block_at<kUnits>(lookup, src, dst, default_byte, used_default);
    convert_block_at<kUnits>(lookup, src + n - kUnits, dst + n - kUnits, default_byte, used_default);
    return used_default;
}

// Units below 0x80 are their own bytes: 64 at a time packed when all are,
// which keeps the choice rare enough to be predicted.  Returns false,
// storing nothing, when any unit is not.
template <bool kStream>
LANGFUNC_AVX2_INLINE bool pack_ascii(const WCHAR* src, uint8_t* dst)
{
    const auto* blocks = reinterpret_cast<const __m256i*>(src);
    const __m256i first = _mm256_loadu_si256(blocks), second = _mm256_loadu_si256(blocks + 1);
    const __m256i third = _mm256_loadu_si256(blocks + 2), fourth = _mm256_loadu_si256(blocks + 3);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(first, second), _mm256_or_si256(third, fourth));
    if (!_mm256_testz_si256(any, _mm256_set1_epi16(static_cast<short>(0xFF80)))) return false;
    store32<kStream>(dst, _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8));
    store32<kStream>(dst + 32, _mm256_permute4x64_epi64(_mm256_packus_epi16(third, fourth), 0xD8));
    return true;
}

// pack_ascii for a zero-terminated source, which also finds its zero: a
// step of 64 units below 0x80 with a unit U+0000 among them is not stored.
enum class Packing { Packed,
                     NotAscii,
                     HoldsZero };

template <bool kStream>
LANGFUNC_AVX2_INLINE Packing pack_zero_free_ascii(const WCHAR* src, uint8_t* dst)
{
    const __m256i first = load_whole(src), second = load_whole(src + 16);
    const __m256i third = load_whole(src + 32), fourth = load_whole(src + 48);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(first, second), _mm256_or_si256(third, fourth));
    if (!_mm256_testz_si256(any, _mm256_set1_epi16(static_cast<short>(0xFF80)))) return Packing::NotAscii;
    const __m256i low = _mm256_packus_epi16(first, second), high = _mm256_packus_epi16(third, fourth);
    const __m256i zeros = _mm256_cmpeq_epi8(_mm256_min_epu8(low, high), _mm256_setzero_si256());
    if (!_mm256_testz_si256(zeros, zeros)) return Packing::HoldsZero;
    store32<kStream>(dst, _mm256_permute4x64_epi64(low, 0xD8));
    store32<kStream>(dst + 32, _mm256_permute4x64_epi64(high, 0xD8));
    return Packing::Packed;
}

// The `units` (a multiple of 32) at `src` block by block, each of the first
// `prefetching` blocks asking for the source line `ahead` units on: the
// hardware's own prefetching falls behind on long text.  Two loops, so that
// a block does not test whether its prefetch stays within the source.
template <bool kStream>
LANGFUNC_AVX2_INLINE void convert_blocks(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int units,
                                         int prefetching, int ahead, uint8_t default_byte, bool& used_default,
                                         const LowUnitConstants& k)
{
    const WCHAR* const end = src + units;
    for (const WCHAR* const prefetched_end = src + 32 * prefetching; src != prefetched_end; src += 32, dst += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(src + ahead), _MM_HINT_T0);
        store32<kStream>(dst, bytes_of_block<32>(lookup, src, default_byte, used_default, k));
    }
    for (; src != end; src += 32, dst += 32)
        store32<kStream>(dst, bytes_of_block<32>(lookup, src, default_byte, used_default, k));
}

// The blocks among the `units` at unit `at` whose prefetch `ahead` units on
// lies before `readable`.
inline int prefetching_blocks(int at, int units, int ahead, int readable)
{
    const int before = readable - ahead - at;  // units whose prefetch lies in the source
    if (before <= 0) return 0;
    return (before < units ? before + 31 : units) / 32;
}

// Whole blocks from a target aligned to 32: steps of 64 units below 0x80
// packed, and after a step that is not, the next chunk block by block.
// Returns the units converted.  Advanced by what is left, so that a count
// near INT_MAX cannot overflow.
template <bool kStream>
LANGFUNC_AVX2 int convert_aligned(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, int ahead,
                                  int readable, uint8_t default_byte, bool& used_default)
{
    const LowUnitConstants k = built_once(low_unit_constants());
    int i = 0;
    while (n - i >= 32) {
        if (n - i >= kAsciiStep && pack_ascii<kStream>(src + i, dst + i)) {
            i += kAsciiStep;
            continue;
        }
        const int units = n - i < kAvx2NarrowChunk ? (n - i) & ~31 : kAvx2NarrowChunk;
        convert_blocks<kStream>(lookup, src + i, dst + i, units, prefetching_blocks(i, units, ahead, readable), ahead,
                                default_byte, used_default, k);
        i += units;
    }
    return i;
}

// The first zero among the `n` units at `src`, read one by one up to it,
// or n.
inline int first_zero(const WCHAR* src, int n)
{
    int i = 0;
    while (i < n && src[i] != 0) ++i;
    return i;
}

// The units up to the end of the page of `src`: with an odd address, the
// unit that spans two pages too.
inline int units_in_page(const WCHAR* src)
{
    constexpr unsigned kPage = 4096;
    return static_cast<int>((kPage - (reinterpret_cast<uintptr_t>(src) & (kPage - 1)) + 1) / sizeof(WCHAR));
}

// The zero lanes of the 32 units at `src`, one bit each, in order.
LANGFUNC_AVX2_INLINE unsigned zero_lanes_of_32(const WCHAR* src)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i zeros =
        _mm256_packs_epi16(_mm256_cmpeq_epi16(load_whole(src), zero), _mm256_cmpeq_epi16(load_whole(src + 16), zero));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_permute4x64_epi64(zeros, 0xD8)));
}

// The place of the first zero in the step of 64 units at `src`, which is
// read whole, or 64.  The half is picked by a mask, not by a branch: a
// short string's zero lies in either as often.
LANGFUNC_AVX2_INLINE int first_zero_of_step(const WCHAR* src)
{
    const unsigned low = zero_lanes_of_32(src), high = zero_lanes_of_32(src + 32);
    const unsigned in_high = 0u - static_cast<unsigned>(low == 0);  // all ones when the zero is not in the low half
    const unsigned half = low | (high & in_high);
    return half == 0 ? 64 : static_cast<int>((in_high & 32u) + __builtin_ctz(half));
}

// Where a zero-terminated source was found to end: `zero` is the place of
// its zero, or -1 when it goes on past `at`, the units converted so far.
struct Searched {
    int at;
    int zero;
};

// Converts and searches at once, from a target aligned to 32 at unit `at`
// to no further than `end`, 64 units a step, until a step holds a zero.
// As in convert_aligned, a step of 64 units below 0x80 is packed, and after
// a step that is not, the next chunk converted block by block.  A step is
// read whole only when it lies in one page, or when it holds no zero up to
// where it leaves the page (read unit by unit), so that the string goes on
// into the next page; so nothing is read from a page that the string does
// not reach.  Each step asks for the source line `ahead` units on while
// that lies before `readable`: a prefetch never faults.
template <bool kStream>
LANGFUNC_AVX2 Searched convert_and_search(const ReverseLookup& lookup, const WCHAR* src,
                                          uint8_t* dst, int at, int end, int ahead,
                                          int readable, uint8_t default_byte, bool& used_default)
{
    if (end - at < kAsciiStep) return {at, -1};  // before the constants are built
    const LowUnitConstants k = built_once(low_unit_constants());
    int plain_steps = 0;  // steps left of the chunk after a failed attempt to pack
    for (; end - at >= kAsciiStep; at += kAsciiStep) {
        const WCHAR* units = src + at;
        if (!within_one_page(units, kAsciiStep * sizeof(WCHAR))) {
            const int before_page_end = units_in_page(units);
            const int z = first_zero(units, before_page_end);
            if (z < before_page_end) return {at, at + z};
        }
        if (readable - at > ahead) {
            _mm_prefetch(reinterpret_cast<const char*>(units + ahead), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(units + ahead + 32), _MM_HINT_T0);
        }
        if (plain_steps == 0) {
            const Packing packing = pack_zero_free_ascii<kStream>(units, dst + at);
            if (packing == Packing::Packed) continue;
            if (packing == Packing::HoldsZero) return {at, at + first_zero_of_step(units)};
            plain_steps = kAvx2NarrowChunk / kAsciiStep;
        }
        --plain_steps;
        __m256i bytes;
        int z = zero_free_bytes_of_32(lookup, units, default_byte, used_default, k, bytes);
        if (z < 32) return {at, at + z};
        store32<kStream>(dst + at, bytes);
        z = zero_free_bytes_of_32(lookup, units + 32, default_byte, used_default, k, bytes);
        if (z < 32) return {at + 32, at + 32 + z};
        store32<kStream>(dst + at + 32, bytes);
    }
    return {at, -1};
}

// A zero-terminated source whose first 64 units hold no zero, into a target
// of `capacity` bytes (more than 64): up to and including the zero, sought
// while the units are converted.  Returns the units converted.
LANGFUNC_AVX2 int convert_searching(const ReverseLookup& lookup, const WCHAR* src,
                                    uint8_t* dst, int capacity, uint8_t default_byte,
                                    bool& used_default)
{
    constexpr int kStreamedFrom = static_cast<int>((kStreamingFootprint + 2) / 3);  // 2 bytes in, 1 out a unit
    used_default = false;
    store32<false>(dst, bytes_of_32(lookup, src, default_byte, used_default));
    const int at = static_cast<int>(bytes_to_alignment(dst, 32));
    Searched searched = convert_and_search<false>(lookup, src, dst, at, capacity < kStreamedFrom ? capacity : kStreamedFrom,
                                                  kAvx2NarrowAhead, capacity, default_byte, used_default);
    if (searched.zero < 0 && capacity > kStreamedFrom) {
        searched =
            convert_and_search<true>(lookup, src, dst, searched.at, capacity, kAvx2NarrowAhead, capacity, default_byte, used_default);
        sse2::end_streaming();
    }
    if (searched.zero < 0) {
        const int left = capacity - searched.at;
        const WCHAR* step = src + searched.at;
        const int z = within_one_page(step, kAsciiStep * sizeof(WCHAR)) ? first_zero_of_step(step) : first_zero(step, left);
        searched.zero = searched.at + z < capacity ? searched.at + z : -1;
    }
    const int count = searched.zero < 0 ? capacity : searched.zero + 1;
    // The last units, fewer than 64, as the last two blocks of 32 at most.
    if (count - searched.at > 32) store32<false>(dst + searched.at, bytes_of_32(lookup, src + searched.at, default_byte, used_default));
    if (count > searched.at) store32<false>(dst + count - 32, bytes_of_32(lookup, src + count - 32, default_byte, used_default));
    return count;
}

// The bytes of `n` units (at least 32), 32 units a block; returns whether
// the default byte was stored.  The first and the last 32 units are stored
// in the ordinary way as whole blocks, over bytes that the aligned blocks
// store with the same values.
LANGFUNC_AVX2 bool convert_long(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte,
                                MemoryUse memory)
{
    bool used_default = false;
    store32<false>(dst, bytes_of_32(lookup, src, default_byte, used_default));
    int i = static_cast<int>(bytes_to_alignment(dst, 32));
    const int readable = memory.readable - i;
    if (memory.stream) {
        i += convert_aligned<true>(lookup, src + i, dst + i, n - i, memory.ahead, readable, default_byte, used_default);
        sse2::end_streaming();
    } else {
        i += convert_aligned<false>(lookup, src + i, dst + i, n - i, memory.ahead, readable, default_byte, used_default);
    }
    if (i < n) store32<false>(dst + n - 32, bytes_of_32(lookup, src + n - 32, default_byte, used_default));
    return used_default;
}

}  // namespace

// 8 to 63 units as two blocks of 8, 16 or 32 that overlap; fewer the SSE2
// way.
LANGFUNC_AVX2 bool narrow_few(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    if (n < 8) return sse2::narrow_few(lookup, src, dst, n, default_byte);
    if (n >= 32) return convert_two_blocks<32>(lookup, src, dst, n, default_byte);
    if (n >= 16) return convert_two_blocks<16>(lookup, src, dst, n, default_byte);
    return convert_two_blocks<8>(lookup, src, dst, n, default_byte);
}

// A counted source: each block asks for the source line kAvx2NarrowAhead
// units on, within the source.
bool narrow_many(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    const bool stream = worth_streaming(sizeof(WCHAR) * static_cast<size_t>(n), static_cast<size_t>(n));
    return convert_long(lookup, src, dst, n, default_byte, {stream, kAvx2NarrowAhead, n});
}

// The zero of a source longer than 64 units is sought while it is
// converted; a shorter one is measured first, at one look of four blocks
// when its 64 units lie in one page.  A first look that found no zero
// there hands the source on without measuring them again.
LANGFUNC_AVX2 int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity,
                                    uint8_t default_byte, bool& used_default)
{
    int n;
    if (within_one_page(src, kShortSource * sizeof(WCHAR))) {
        const int zero = first_zero_of_step(src);
        if (zero == kShortSource && capacity > kShortSource)
            return convert_searching(lookup, src, dst, capacity, default_byte, used_default);
        n = zero < capacity ? zero + 1 : capacity;
    } else {
        n = sse2::terminated_length(reinterpret_cast<const uint16_t*>(src),
                                    capacity < kShortSource ? capacity : kShortSource);
        if (n == kShortSource && src[kShortSource - 1] != 0 && capacity > kShortSource)
            return convert_searching(lookup, src, dst, capacity, default_byte, used_default);
    }
    used_default = n < kFewUnits ? narrow_few(lookup, src, dst, n, default_byte) : narrow_many(lookup, src, dst, n, default_byte);
    return n;
}

}  // namespace langfunc::avx2
