// WideCharToMultiByte: UTF-16 to Windows-1257, one byte per code unit.
#include <emmintrin.h>

#include "../module/langfunc.h"
#include "module_code_page.h"
#include "reverse_code_page_table.h"

namespace {

using langfunc::CodePageTable;
using langfunc::ReverseLookup;

// The bytes of one converting call: the first-match search of each unit, and
// the default byte for the units that have none.
class Encoder {
public:
    Encoder(const ReverseLookup* lookup, LPCSTR default_char) : lookup_(lookup), default_char_(default_char) {}

    uint8_t byte_of(WCHAR unit)
    {
        const int k = lookup_ ? langfunc::ByteOfUnit(*lookup_, unit) : search_code_page_table(unit);
        if (k >= 0) return static_cast<uint8_t>(k);
        used_default_ = true;
        return default_char_ ? static_cast<uint8_t>(*default_char_) : '?';
    }

    bool used_default() const { return used_default_; }

private:
    // Without storage for the reverse table: CodePageTable holds the same
    // units in the same order.
    static int search_code_page_table(WCHAR unit)
    {
        for (int k = 0; k < 256; ++k)
            if (CodePageTable[k] == unit) return k;
        return -1;
    }

    const ReverseLookup* lookup_;
    LPCSTR default_char_;
    bool used_default_ = false;
};

// Bit i set when unit i of the 16 in `lo`, `hi` is below 0x80.
inline unsigned ascii_mask(__m128i lo, __m128i hi)
{
    const __m128i high_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ascii_lo = _mm_cmpeq_epi16(_mm_and_si128(lo, high_bits), zero);
    const __m128i ascii_hi = _mm_cmpeq_epi16(_mm_and_si128(hi, high_bits), zero);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ascii_lo, ascii_hi)));
}

// Units below 0x80 are their own bytes; the others are searched one by one.
inline void patch(unsigned others, const WCHAR* src, uint8_t* dst, Encoder& encoder)
{
    for (; others != 0; others &= others - 1) {
        const int i = __builtin_ctz(others);
        dst[i] = encoder.byte_of(src[i]);
    }
}

void convert_counted(const WCHAR* src, uint8_t* dst, int n, Encoder& encoder)
{
    int i = 0;
    for (; n - i >= 16; i += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
        patch(~ascii_mask(lo, hi) & 0xFFFF, src + i, dst + i, encoder);
    }
    for (; i < n; ++i) dst[i] = encoder.byte_of(src[i]);
}

// A zero-terminated source, the zero converted and counted, at most
// `capacity` (> 0) bytes stored.  Whole blocks of 8 units are taken only as
// aligned 16-byte loads holding no zero unit, which never cross into another
// page; a source at an odd address never meets an aligned block and stays
// unit by unit.  The last load may read past the zero, outside the caller's
// object, which AddressSanitizer would report; the real DLL's guard-page
// tests prove the bound instead.
__attribute__((no_sanitize("address")))
int convert_terminated(const WCHAR* src, uint8_t* dst, int capacity, Encoder& encoder)
{
    const __m128i zero = _mm_setzero_si128();
    int count = 0;
    for (;;) {
        if ((reinterpret_cast<uintptr_t>(src + count) & 15) == 0 && capacity - count >= 8) {
            const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(src + count));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(block, zero)) == 0) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + count), _mm_packus_epi16(block, block));
                patch(~ascii_mask(block, block) & 0xFF, src + count, dst + count, encoder);
                count += 8;
                continue;
            }
        }
        if (count == capacity) return count;
        const WCHAR unit = src[count];
        dst[count] = encoder.byte_of(unit);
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

int convert(const WCHAR* src, int units, uint8_t* dst, int capacity, Encoder& encoder)
{
    if (capacity < 0) return 0;
    if (units == -1) return capacity == 0 ? count_terminated(src) : convert_terminated(src, dst, capacity, encoder);
    if (units <= 0) return 0;
    if (capacity == 0) return units;
    const int n = units < capacity ? units : capacity;
    convert_counted(src, dst, n, encoder);
    return n;
}

}  // namespace

// Flags are ignored.  Every code unit counts by itself, so the two halves of a
// surrogate pair are two units without a byte.  A target too small is filled
// to its capacity, which is returned.
int LANGFUNC_API WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, LPCWSTR lpWideCharStr, int cchWideChar,
                                     LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                     LPBOOL lpUsedDefaultChar)
{
    if (!langfunc::IsModuleCodePage(CodePage)) return 0;
    Encoder encoder(langfunc::ReverseCodePageLookup(), lpDefaultChar);
    const int count = convert(lpWideCharStr, cchWideChar, reinterpret_cast<uint8_t*>(lpMultiByteStr), cbMultiByte,
                              encoder);
    if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = encoder.used_default() ? -1 : 0;
    return count;
}
