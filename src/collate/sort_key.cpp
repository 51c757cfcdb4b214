// SortKey: the key of a word sort (see sort_key.h), or that of a string
// sort, written straight into the caller's key when it has room for the
// longest key of the text, else through a writer that drops what lies
// beyond the capacity.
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
};

// Writes the first `capacity` bytes of the key and nothing else.
struct Cut {
    Byte* key;
    size_t capacity;
    void put(size_t at, Byte b) const
    {
        if (at < capacity) key[at] = b;
    }
};

template <class Writer>
size_t string_sort_key(const ByteTable& weight, const Byte* text, size_t n, Writer out)
{
    for (size_t i = 0; i != n; ++i) out.put(i, weight[text[i]]);
    out.put(n, 0);
    return n + 1;
}

// The bytes of a word key's sign part (sort_key.h).  A sign byte holds the
// gap since the place of the last sign, the sign, and whether the next sign
// stands before a high place: the gap counts up before high places and down
// before low ones, where 1 is the highest gap (a sign met sooner ranks
// lower before a high place, higher before a low one).
constexpr Byte kHighNext = 0;    // the next sign stands before a high place
constexpr Byte kNoHighNext = 1;  // it stands before a low place, or there is none
constexpr size_t kGapsInAByte = 62;
constexpr Byte kHighSkip = 4 * kGapsInAByte;  // 62 places without a sign, before a high place
constexpr Byte kLowSkip = 0;                  // the same before a low place

// A place is high when its kept byte weighs more than both signs; the
// end's place (weight 0) and those of the controls are low.
bool is_high(const ByteTable& weight, Byte kept) { return weight[kept] > weight[kHyphenMinus]; }

template <class Writer>
class SignPart {
public:
    // The part starts with its flag at `at`.
    SignPart(Writer out, size_t at) : out_(out), flag_at_(at), at_(at + 1) {}

    // The first sign before the kept byte at `place`, whose place is high or low.
    void add(size_t place, Byte sign, bool high)
    {
        const Byte next = high ? kHighNext : kNoHighNext;
        if (pending_) {
            put_pending(next);
        } else {
            out_.put(flag_at_, next);
        }
        pending_ = true;
        gap_ = place - last_place_;
        sign_ = sign == kHyphenMinus;  // the apostrophe weighs less
        high_ = high;
        last_place_ = place;
    }

    // The key's whole size.
    size_t finish()
    {
        if (pending_) {
            put_pending(kNoHighNext);
        } else {
            out_.put(flag_at_, kNoHighNext);
        }
        return at_;
    }

private:
    void put_pending(Byte next)
    {
        size_t gap = gap_;
        for (; gap > kGapsInAByte; gap -= kGapsInAByte) out_.put(at_++, high_ ? kHighSkip : kLowSkip);
        const size_t rank = high_ ? gap - 1 : kGapsInAByte + 1 - gap;
        out_.put(at_++, static_cast<Byte>(4 * rank + 2 * sign_ + next));
    }

    Writer out_;
    size_t flag_at_;
    size_t at_;
    size_t last_place_ = SIZE_MAX;  // before the first place, so that a gap counts from 1
    bool pending_ = false;          // a sign waits for the kind of the next place
    size_t gap_ = 0;
    unsigned sign_ = 0;
    bool high_ = false;
};

template <class Writer>
size_t word_sort_key(const ByteTable& weight, const Byte* text, size_t n, Writer out)
{
    // The main part: a skipped byte's weight is written where the next kept
    // byte (or the end's 0) will overwrite it, which keeps the loop free of
    // branches.
    size_t kept = 0;
    for (size_t i = 0; i != n; ++i) {
        const Byte c = text[i];
        out.put(kept, weight[c]);
        kept += !is_skipped(c);
    }
    out.put(kept, 0);
    SignPart<Writer> signs(out, kept + 1);
    if (kept == n) return signs.finish();
    size_t place = 0;
    int sign = -1;  // the first sign since the last kept byte, if any
    for (size_t i = 0; i != n; ++i) {
        const Byte c = text[i];
        if (is_skipped(c)) {
            if (sign < 0) sign = c;
            continue;
        }
        if (sign >= 0) signs.add(place, static_cast<Byte>(sign), is_high(weight, c));
        sign = -1;
        ++place;
    }
    if (sign >= 0) signs.add(place, static_cast<Byte>(sign), false);
    return signs.finish();
}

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
