// WideCharToMultiByte: UTF-16 to Windows-1257, one byte per code unit.
#include <emmintrin.h>

#include "../module/langfunc.h"
#include "code_page_table.h"
#include "module_code_page.h"
#include "reverse_code_page_table.h"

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

// True when all units of `units` are below 0x80, their own bytes.
inline bool all_ascii(__m128i units)
{
    const __m128i high_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high_bits), _mm_setzero_si128())) == 0xFFFF;
}

// Units below 0x80 are their own bytes: 64 at a time in the vector
// registers when all are, which keeps the choice rare enough to be predicted.
// Returns false, storing nothing, when any unit is not.
inline bool pack_ascii(const WCHAR* src, uint8_t* dst)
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
void convert_counted(const WCHAR* src, uint8_t* dst, int n, Encoder<Search>& encoder)
{
    int i = 0;
    for (; n - i >= 64; i += 64) {
        if (pack_ascii(src + i, dst + i)) continue;
        for (int j = 0; j < 64; ++j) dst[i + j] = static_cast<uint8_t>(encoder.byte_of(src[i + j]));
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>(encoder.byte_of(src[i]));
}

// Each unit's index entry: one load of the unit, one of its entry and one
// store, eight to a round, with few enough values live that the eight 32-bit
// registers hold them all.
__attribute__((noinline)) void lookup_candidates(const uint8_t* candidate, const WCHAR* src, uint8_t* dst, int n)
{
    const WCHAR* const end = src + (n & ~7);
    for (; src != end; src += 8, dst += 8) {
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) dst[k] = candidate[src[k]];
    }
    for (int k = 0; k < (n & 7); ++k) dst[k] = candidate[src[k]];
}

// Through the index in two passes over blocks small enough to stay in the
// first-level cache: first each unit's index entry, which is 0 both for
// U+0000 and for the units without a byte, with nothing else on the path;
// then the zero bytes, found sixteen at a time and decided by the unit.
// Runs of 64 units below 0x80 are packed in the vector registers instead;
// after a run that is not, the next few are not tried, so that text with
// letters beyond ASCII in every run pays little for the attempt.
// Returns whether the default byte was stored.
bool index_block(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    constexpr int kRun = 64;
    constexpr int kRunsSkipped = 4;
    int i = 0;
    while (n - i >= kRun) {
        if (pack_ascii(src + i, dst + i)) {
            i += kRun;
            continue;
        }
        const int units = n - i < kRun * kRunsSkipped ? n - i : kRun * kRunsSkipped;
        lookup_candidates(lookup.candidate, src + i, dst + i, units);
        i += units;
    }
    lookup_candidates(lookup.candidate, src + i, dst + i, n - i);

    bool missed = false;
    auto settle = [&](int at) {
        if (src[at] == lookup.table[0]) return;
        dst[at] = default_byte;
        missed = true;
    };
    const __m128i zero = _mm_setzero_si128();
    for (i = 0; n - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        for (unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))); zeros != 0;
             zeros &= zeros - 1)
            settle(i + __builtin_ctz(zeros));
    }
    for (; i < n; ++i)
        if (dst[i] == 0) settle(i);
    return missed;
}

bool convert_indexed(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    constexpr int kBlockUnits = 4096;
    bool missed = false;
    // Advanced by what is left, so that a count near INT_MAX cannot overflow.
    for (int i = 0; i < n;) {
        const int units = n - i < kBlockUnits ? n - i : kBlockUnits;
        missed |= index_block(lookup, src + i, dst + i, units, default_byte);
        i += units;
    }
    return missed;
}

// A zero-terminated source, the zero converted and counted, at most
// `capacity` (> 0) bytes stored.  Whole blocks of 8 units are taken only as
// aligned 16-byte loads holding no zero unit, which never cross into another
// page; a source at an odd address never meets an aligned block and stays
// unit by unit.  The last load may read past the zero, outside the caller's
// object, which AddressSanitizer would report; the real DLL's guard-page
// tests prove the bound instead.
template <typename Search>
__attribute__((no_sanitize("address")))
int convert_terminated(const WCHAR* src, uint8_t* dst, int capacity, Encoder<Search>& encoder)
{
    const __m128i zero = _mm_setzero_si128();
    int count = 0;
    for (;;) {
        if ((reinterpret_cast<uintptr_t>(src + count) & 15) == 0 && capacity - count >= 8) {
            const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(src + count));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(block, zero)) == 0) {
                if (all_ascii(block)) {
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + count), _mm_packus_epi16(block, block));
                } else {
                    for (int j = 0; j < 8; ++j) dst[count + j] = static_cast<uint8_t>(encoder.byte_of(src[count + j]));
                }
                count += 8;
                continue;
            }
        }
        if (count == capacity) return count;
        const WCHAR unit = src[count];
        dst[count] = static_cast<uint8_t>(encoder.byte_of(unit));
        ++count;
        if (unit == 0) return count;
    }
}

// Counting only: nothing is searched.
__attribute__((no_sanitize("address")))
int count_terminated(const WCHAR* src)
{
    const __m128i zero = _mm_setzero_si128();
    int count = 0;
    for (;;) {
        if ((reinterpret_cast<uintptr_t>(src + count) & 15) == 0) {
            const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(src + count));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(block, zero)) == 0) {
                count += 8;
                continue;
            }
        }
        if (src[count++] == 0) return count;
    }
}

// A converting call (`capacity` > 0); `units` is -1 or positive.
template <typename Search>
int convert(const WCHAR* src, int units, uint8_t* dst, int capacity, Encoder<Search>& encoder)
{
    if (units == -1) return convert_terminated(src, dst, capacity, encoder);
    const int n = units < capacity ? units : capacity;
    convert_counted(src, dst, n, encoder);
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
        count = cchWideChar == -1 ? count_terminated(lpWideCharStr) : cchWideChar;
    } else if (has_units && cbMultiByte > 0) {
        const uint8_t default_byte = lpDefaultChar ? static_cast<uint8_t>(*lpDefaultChar) : '?';
        auto* dst = reinterpret_cast<uint8_t*>(lpMultiByteStr);
        if (lookup != nullptr && cchWideChar > 0) {
            count = cchWideChar < cbMultiByte ? cchWideChar : cbMultiByte;
            used_default = convert_indexed(*lookup, lpWideCharStr, dst, count, default_byte);
        } else if (lookup != nullptr) {
            Encoder<IndexSearch> encoder(IndexSearch{*lookup}, default_byte);
            count = convert(lpWideCharStr, cchWideChar, dst, cbMultiByte, encoder);
            used_default = encoder.used_default();
        } else {
            Encoder<TableSearch> encoder(TableSearch{}, default_byte);
            count = convert(lpWideCharStr, cchWideChar, dst, cbMultiByte, encoder);
            used_default = encoder.used_default();
        }
    }
    if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = used_default ? -1 : 0;
    return count;
}
