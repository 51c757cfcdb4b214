// WideCharToMultiByte with AVX-512: 64 units a block, looked up in the
// vector registers where nearly every letter of the code page's languages
// lies.  VPERMT2B takes the low and the high bytes of the block's units into
// one vector each; a unit with a high byte 0 and a low one below 0x80 is its
// own byte, and the units of Latin-1 (0x80 to 0xFF) and of Latin Extended-A
// (0x100 to 0x17F) are each looked up in their 128 entries by one VPERMI2B
// on the low byte.  Any other unit, and one of those rows without a byte,
// goes through the reverse index, a load for each such unit alone.  A long
// counted call stores a block of ASCII alone as its low bytes, without the
// lookups, and tries that again a chunk after a block that was not.
#include "narrow.h"

#include <immintrin.h>

#include "../base/instruction_set.h"
#include "../base/lanes_avx512.h"
#include "../base/streaming_avx512.h"
#include "code_page_table.h"
#include "low_unit_rows.h"

namespace langfunc::avx512 {
namespace {

// The index's entries of the units of Latin-1 and of Latin Extended-A, and
// the places of the low and the high bytes of 64 units in two vectors.
struct Entries {
    alignas(64) uint8_t latin1[128];
    alignas(64) uint8_t extended_a[128];
    alignas(64) uint8_t low_bytes[64];
    alignas(64) uint8_t high_bytes[64];
};

constexpr Entries entries()
{
    Entries made{};
    for (int k = 0; k < 128; ++k) {
        made.latin1[k] = index_entry_of(static_cast<WCHAR>(kLatin1Units + k));
        made.extended_a[k] = index_entry_of(static_cast<WCHAR>(kExtendedAUnits + k));
    }
    for (int k = 0; k < 64; ++k) {
        made.low_bytes[k] = static_cast<uint8_t>(2 * k);
        made.high_bytes[k] = static_cast<uint8_t>(2 * k + 1);
    }
    return made;
}

inline constexpr Entries kEntries = entries();

static_assert(kExtendedAUnits == kLatin1Units + 128 && kEndOfRowUnits == kExtendedAUnits + 128,
              "the rows are the 256 units from 0x80");

struct Constants {
    __m512i latin1_0, latin1_1, extended_a_0, extended_a_1, low_bytes, high_bytes;
};

LANGFUNC_AVX512_INLINE Constants constants()
{
    return {_mm512_load_si512(kEntries.latin1), _mm512_load_si512(kEntries.latin1 + 64),
            _mm512_load_si512(kEntries.extended_a), _mm512_load_si512(kEntries.extended_a + 64),
            _mm512_load_si512(kEntries.low_bytes), _mm512_load_si512(kEntries.high_bytes)};
}

// The units of one block, 32 in each vector, and its low and high bytes in
// order.
struct Block {
    __m512i first, second, low, high;
};

LANGFUNC_AVX512_INLINE Block block_of(const Constants& k, __m512i first, __m512i second)
{
    return {first, second, _mm512_permutex2var_epi8(first, k.low_bytes, second),
            _mm512_permutex2var_epi8(first, k.high_bytes, second)};
}

// The bytes of the block's units, and the lanes that the vectors could not
// settle.  VPERMI2B reads the low seven bits of the low byte, which is the
// place in either row.  A row's entry 0 is a unit without a byte.  U+0000,
// an entry 0 too, is settled as ASCII, or with kZeroStops counted among the
// lanes not settled: a zero-terminated source then finds its zero and its
// rare units by one test, which is less work a block than two.
template <bool kZeroStops>
LANGFUNC_AVX512_INLINE __m512i bytes_of(const Constants& k, const Block& b, __mmask64& unsettled)
{
    const __mmask64 beyond_ascii = _mm512_movepi8_mask(b.low);
    const __mmask64 high_0 = _mm512_testn_epi8_mask(b.high, b.high);
    const __mmask64 high_1 = _mm512_cmpeq_epi8_mask(b.high, _mm512_set1_epi8(1));
    const __mmask64 latin1 = _kand_mask64(high_0, beyond_ascii);
    const __mmask64 extended_a = _kandn_mask64(beyond_ascii, high_1);
    __m512i bytes = _mm512_mask2_permutex2var_epi8(k.latin1_0, b.low, latin1, k.latin1_1);
    bytes = _mm512_mask_mov_epi8(bytes, extended_a, _mm512_permutex2var_epi8(k.extended_a_0, b.low, k.extended_a_1));
    const __mmask64 ascii = _kandn_mask64(beyond_ascii, high_0);
    const __mmask64 rows = _kor_mask64(latin1, extended_a);
    if (kZeroStops) {
        // An ASCII lane's byte is its low byte, 0 only for U+0000.
        unsettled = _knot_mask64(_mm512_mask_test_epi8_mask(_kor_mask64(rows, ascii), bytes, bytes));
    } else {
        unsettled = _knot_mask64(_kor_mask64(ascii, _mm512_mask_test_epi8_mask(rows, bytes, bytes)));
    }
    return bytes;
}

// The unsettled lanes of `bytes` through the index, the units without a
// byte getting the default byte.  Rare in text: a function of its own, so
// that the loops keep their registers.
__attribute__((noinline)) void settle(const ReverseLookup& lookup, const WCHAR* src, uint8_t* bytes, uint64_t lanes,
                                      uint8_t default_byte, bool& used_default)
{
    for (; lanes != 0; lanes &= lanes - 1) {
        const int at = __builtin_ctzll(lanes);
        const int byte = byte_of_unit(lookup, src[at]);
        if (byte < 0) used_default = true;
        bytes[at] = static_cast<uint8_t>(byte < 0 ? default_byte : byte);
    }
}

// `bytes` with its `unsettled` lanes settled through the index.
LANGFUNC_AVX512_INLINE __m512i with_settled(const ReverseLookup& lookup, __m512i bytes, __mmask64 unsettled,
                                            const WCHAR* src, uint8_t default_byte, bool& used_default)
{
    if (__builtin_expect(_kortestz_mask64_u8(unsettled, unsettled), 1)) return bytes;
    alignas(64) uint8_t settled[64];
    _mm512_store_si512(settled, bytes);
    settle(lookup, src, settled, _cvtmask64_u64(unsettled), default_byte, used_default);
    return _mm512_load_si512(settled);
}

// The bytes of the block at `src`, of whose lanes `valid` are units of the
// source.
LANGFUNC_AVX512_INLINE __m512i settled_bytes(const ReverseLookup& lookup, const Constants& k, const Block& b,
                                             __mmask64 valid, const WCHAR* src, uint8_t default_byte, bool& used_default)
{
    __mmask64 unsettled;
    const __m512i bytes = bytes_of<false>(k, b, unsettled);
    return with_settled(lookup, bytes, _kand_mask64(unsettled, valid), src, default_byte, used_default);
}

// A whole block of 64 units; streamed, `dst` lies at a line.
template <bool kStream>
LANGFUNC_AVX512_INLINE void narrow_block(const ReverseLookup& lookup, const Constants& k, const WCHAR* src, uint8_t* dst,
                                         uint8_t default_byte, bool& used_default)
{
    const Block b = block_of(k, _mm512_loadu_si512(src), _mm512_loadu_si512(src + 32));
    store64<kStream>(dst, settled_bytes(lookup, k, b, ~__mmask64{0}, src, default_byte, used_default));
}

// The first `n` (at most 64) units through masks: nothing outside them is
// read or written.
LANGFUNC_AVX512_INLINE void narrow_part(const ReverseLookup& lookup, const Constants& k, const WCHAR* src, uint8_t* dst,
                                        unsigned n, uint8_t default_byte, bool& used_default)
{
    const __m512i first = _mm512_maskz_loadu_epi16(word_lanes_below(n < 32 ? n : 32), src);
    const __m512i second = _mm512_maskz_loadu_epi16(word_lanes_below(n < 32 ? 0 : n - 32), src + 32);
    const __mmask64 lanes = byte_lanes_below(n);
    const __m512i bytes = settled_bytes(lookup, k, block_of(k, first, second), lanes, src, default_byte, used_default);
    _mm512_mask_storeu_epi8(dst, lanes, bytes);
}

// Asks for the source's two lines kAvx512NarrowAhead units after `src`: the
// hardware's own prefetching keeps too few lines in flight to read the
// source at the memory's pace.  A prefetch never faults.
LANGFUNC_AVX512_INLINE void ask_ahead(const WCHAR* src)
{
    _mm_prefetch(reinterpret_cast<const char*>(src + kAvx512NarrowAhead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(src + kAvx512NarrowAhead + 32), _MM_HINT_T0);
}

// The block of 64 units at `src` stored as their low bytes if they are all
// below 0x80: true when they were.
template <bool kStream>
LANGFUNC_AVX512_INLINE bool ascii_stored(const Constants& k, const WCHAR* src, uint8_t* dst)
{
    const __m512i first = _mm512_loadu_si512(src), second = _mm512_loadu_si512(src + 32);
    const __m512i beyond_ascii = _mm512_set1_epi16(static_cast<short>(0xFF80));
    const __mmask32 beyond = _mm512_test_epi16_mask(_mm512_or_si512(first, second), beyond_ascii);
    if (!_kortestz_mask32_u8(beyond, beyond)) return false;
    store64<kStream>(dst, _mm512_permutex2var_epi8(first, k.low_bytes, second));
    return true;
}

// Whole blocks from unit `i` while 64 are left before `end`, each asking
// for the source ahead with kAsk.  A block of ASCII is stored as its low
// bytes; after a block that is not, the rest of its kAvx512NarrowChunk
// units take the rows without that attempt, so that text with letters in
// every block pays one attempt a chunk.
template <bool kStream, bool kAsk>
LANGFUNC_AVX512_INLINE int narrow_run(const ReverseLookup& lookup, const Constants& k, const WCHAR* src, uint8_t* dst,
                                      int i, int end, uint8_t default_byte, bool& used_default)
{
    while (end - i >= 64) {
        if (kAsk) ask_ahead(src + i);
        if (ascii_stored<kStream>(k, src + i, dst + i)) {
            i += 64;
            continue;
        }
        const int chunk_end = end - i < kAvx512NarrowChunk ? end : i + kAvx512NarrowChunk;
        narrow_block<kStream>(lookup, k, src + i, dst + i, default_byte, used_default);
        for (i += 64; chunk_end - i >= 64; i += 64) {
            if (kAsk) ask_ahead(src + i);
            narrow_block<kStream>(lookup, k, src + i, dst + i, default_byte, used_default);
        }
    }
    return i;
}

// Whole blocks from unit `i` while 64 are left; those that the source
// reaches kAvx512NarrowAhead units beyond ask for it there.
template <bool kStream>
LANGFUNC_AVX512_INLINE int narrow_blocks(const ReverseLookup& lookup, const Constants& k, const WCHAR* src, uint8_t* dst,
                                         int i, int n, uint8_t default_byte, bool& used_default)
{
    if (n - i >= kAvx512NarrowAhead + 64)
        i = narrow_run<kStream, true>(lookup, k, src, dst, i, n - kAvx512NarrowAhead, default_byte, used_default);
    return narrow_run<kStream, false>(lookup, k, src, dst, i, n, default_byte, used_default);
}

bool worth_streaming_units(int units)
{
    return worth_streaming(2 * static_cast<size_t>(units), static_cast<size_t>(units));
}

// A step of a zero-terminated source, `n` units (at most 64) from `src`:
// the units that lie whole in the page of `src` first, and the others
// (with an odd address, one of them across the page's end) only when the
// string reaches them, so that nothing is read from a page that the string
// does not reach.  Returns the lanes of the block that hold units of the step.
LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS inline __mmask64 load_step(const Constants& k, const WCHAR* src, unsigned n,
                                                                       Block& b)
{
    const unsigned in_page = (4096 - static_cast<unsigned>(reinterpret_cast<uintptr_t>(src) & 4095)) / 2;
    if (in_page < n) {
        const __m512i first = _mm512_maskz_loadu_epi16(word_lanes_below(in_page < 32 ? in_page : 32), src);
        const __m512i second = _mm512_maskz_loadu_epi16(word_lanes_below(in_page < 32 ? 0 : in_page - 32), src + 32);
        const __mmask32 zeros = _kor_mask32(_mm512_mask_testn_epi16_mask(word_lanes_below(in_page < 32 ? in_page : 32),
                                                                         first, first),
                                            _mm512_mask_testn_epi16_mask(word_lanes_below(in_page < 32 ? 0 : in_page - 32),
                                                                         second, second));
        if (!_kortestz_mask32_u8(zeros, zeros)) {
            b = block_of(k, first, second);
            return byte_lanes_below(in_page);
        }
    }
    if (n == 64) {
        b = block_of(k, _mm512_loadu_si512(src), _mm512_loadu_si512(src + 32));
        return ~__mmask64{0};
    }
    const __m512i first = _mm512_maskz_loadu_epi16(word_lanes_below(n < 32 ? n : 32), src);
    const __m512i second = _mm512_maskz_loadu_epi16(word_lanes_below(n < 32 ? 0 : n - 32), src + 32);
    b = block_of(k, first, second);
    return byte_lanes_below(n);
}

// The lanes of `valid` whose unit is U+0000.
LANGFUNC_AVX512_INLINE __mmask64 zero_units(const Block& b, __mmask64 valid)
{
    const __m512i either = _mm512_or_si512(b.low, b.high);
    return _mm512_mask_testn_epi8_mask(valid, either, either);
}

// One step of 64 units of `b`, of which `valid` were read (kWhole: all of
// them): true when it holds the zero, and else its bytes stored.  A step
// cut at its page holds the zero: without one it was read whole.
template <bool kStream, bool kWhole>
LANGFUNC_AVX512_INLINE bool zero_or_stored(const ReverseLookup& lookup, const Constants& k, const Block& b,
                                           __mmask64 valid, const WCHAR* src, uint8_t* dst, uint8_t default_byte,
                                           bool& used_default)
{
    __mmask64 stops;
    const __m512i bytes = bytes_of<true>(k, b, stops);
    if (!kWhole) stops = _kand_mask64(stops, valid);
    if (__builtin_expect(!_kortestz_mask64_u8(stops, stops), 0)) {
        const __mmask64 zeros = zero_units(b, valid);
        if (!_kortestz_mask64_u8(zeros, zeros)) return true;
    }
    store64<kStream>(dst, with_settled(lookup, bytes, stops, src, default_byte, used_default));
    return false;
}

// The units from `src` to the end of its page.
inline int units_in_page(const WCHAR* src)
{
    return static_cast<int>((4096 - (reinterpret_cast<uintptr_t>(src) & 4095)) / 2);
}

// A step of 64 units that lie in the page of `src`, read whole, past the
// zero or not.
LANGFUNC_AVX512 LANGFUNC_READS_WHOLE_BLOCKS inline Block whole_step(const Constants& k, const WCHAR* src)
{
    return block_of(k, _mm512_loadu_si512(src), _mm512_loadu_si512(src + 32));
}

// Steps of 64 from unit `i` while 64 are left before `end`, up to the one
// that holds the zero, where `i` then stops.  The steps that lie whole in
// a page are read whole, without the page's test that the one across its
// end takes.  Each asks for the source ahead, past the zero or not.
template <bool kStream>
LANGFUNC_AVX512_INLINE void narrow_steps(const ReverseLookup& lookup, const Constants& k, const WCHAR* src, uint8_t* dst,
                                         int& i, int end, uint8_t default_byte, bool& used_default)
{
    while (end - i >= 64) {
        const int in_page = units_in_page(src + i);
        const int page_end = end - i < in_page ? end : i + in_page;
        for (; page_end - i >= 64; i += 64) {
            ask_ahead(src + i);
            const Block b = whole_step(k, src + i);
            if (zero_or_stored<kStream, true>(lookup, k, b, ~__mmask64{0}, src + i, dst + i, default_byte, used_default))
                return;
        }
        if (end - i < 64) break;
        ask_ahead(src + i);
        Block b;
        const __mmask64 valid = load_step(k, src + i, 64, b);
        if (zero_or_stored<kStream, false>(lookup, k, b, valid, src + i, dst + i, default_byte, used_default)) return;
        i += 64;
    }
}

// The last step, of `left` units: the bytes of its units up to and
// including its zero, or of all of them.  Returns the units converted.
LANGFUNC_AVX512_INLINE int narrow_last(const ReverseLookup& lookup, const Constants& k, const Block& b, __mmask64 valid,
                                       const WCHAR* src, uint8_t* dst, unsigned left, uint8_t default_byte, bool& used_default)
{
    const __mmask64 zeros = zero_units(b, valid);
    const unsigned n = _kortestz_mask64_u8(zeros, zeros) ? left : first_lane(zeros) + 1;
    const __mmask64 lanes = byte_lanes_below(n);
    _mm512_mask_storeu_epi8(dst, lanes, settled_bytes(lookup, k, b, lanes, src, default_byte, used_default));
    return static_cast<int>(n);
}

}  // namespace

LANGFUNC_AVX512 bool narrow_few(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    bool used_default = false;
    narrow_part(lookup, constants(), src, dst, static_cast<unsigned>(n), default_byte, used_default);
    return used_default;
}

// A first block, then whole blocks from the target's first line on (over
// bytes the first stored with the same values), then the last 64 again.  A
// target too long for the caches is streamed from that line on.
LANGFUNC_AVX512 bool narrow_many(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    const Constants k = constants();
    bool used_default = false;
    if (n <= 64) {
        narrow_part(lookup, k, src, dst, static_cast<unsigned>(n), default_byte, used_default);
        return used_default;
    }
    const int head = static_cast<int>(bytes_to_alignment(dst, 64));
    if (head != 0) narrow_block<false>(lookup, k, src, dst, default_byte, used_default);
    int i;
    if (worth_streaming_units(n)) {
        i = narrow_blocks<true>(lookup, k, src, dst, head, n, default_byte, used_default);
        _mm_sfence();
    } else {
        i = narrow_blocks<false>(lookup, k, src, dst, head, n, default_byte, used_default);
    }
    if (i < n) narrow_block<false>(lookup, k, src + n - 64, dst + n - 64, default_byte, used_default);
    return used_default;
}

namespace {

// The steps of a zero-terminated source after its first 64 units, which the
// first look stored, from the target's first line on (over bytes stored
// with the same values); returns the units converted.  The steps are
// streamed when a counted call of `capacity` units would be: a target that
// large was most likely sized to the string, by a first call that counted
// it, and a short string in it costs no more than a few lines written past
// the caches.  A function of its own, so that a short call does not set up
// the stack and the registers of the long loops.
__attribute__((noinline)) LANGFUNC_AVX512 int narrow_steps_on(const ReverseLookup& lookup, const WCHAR* src,
                                                              uint8_t* dst, int capacity, uint8_t default_byte,
                                                              bool& used_default)
{
    const Constants k = constants();
    const int head = static_cast<int>(bytes_to_alignment(dst, 64));
    int i = head > 0 ? head : 64;
    if (worth_streaming_units(capacity)) {
        narrow_steps<true>(lookup, k, src, dst, i, capacity, default_byte, used_default);
        _mm_sfence();
    } else {
        narrow_steps<false>(lookup, k, src, dst, i, capacity, default_byte, used_default);
    }
    // The step with the zero, or the last units, read again: the steps keep
    // no block for after the loop, so that the 32-bit build's loop stores
    // none of its registers.
    if (i < capacity) {
        const unsigned left = static_cast<unsigned>(capacity - i < 64 ? capacity - i : 64);
        Block b;
        const __mmask64 valid = load_step(k, src + i, left, b);
        i += narrow_last(lookup, k, b, valid, src + i, dst + i, left, default_byte, used_default);
    }
    return i;
}

}  // namespace

// A short source is converted at one look at its first 64 units.  A longer
// one goes on in steps of 64 units, the zero sought in each as it is
// converted, so that the source is read once.
LANGFUNC_AVX512 int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity,
                                      uint8_t default_byte, bool& used_default)
{
    const Constants k = constants();
    bool used = false;  // kept apart from the caller's flag, which the stores through dst could alias
    Block b;
    const unsigned first = capacity < 64 ? static_cast<unsigned>(capacity) : 64;
    const __mmask64 valid = load_step(k, src, first, b);
    const __mmask64 zeros = zero_units(b, valid);
    int n;
    if (!_kortestz_mask64_u8(zeros, zeros) || static_cast<int>(first) == capacity) {
        n = narrow_last(lookup, k, b, valid, src, dst, first, default_byte, used);
    } else {
        _mm512_storeu_si512(dst, settled_bytes(lookup, k, b, valid, src, default_byte, used));
        n = narrow_steps_on(lookup, src, dst, capacity, default_byte, used);
    }
    used_default = used;
    return n;
}

}  // namespace langfunc::avx512
