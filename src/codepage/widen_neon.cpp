// MultiByteToWideChar with NEON: the low and the high bytes of the table's
// units are two byte tables, each in sixteen registers; a block of 16 bytes
// is looked up in both (base/table_lookup_neon.h) and stored interleaved,
// low byte first, as 16 units.  The store needs no alignment, so a target
// at an odd address takes the same way.
#include <arm_neon.h>

#include "../base/byte_table.h"
#include "../base/string_length_neon.h"
#include "../base/table_lookup_neon.h"
#include "widen.h"
#include "widen_call.h"

namespace langfunc::neon {
namespace {

constexpr ByteTable byte_of_units(int shift)
{
    ByteTable table{};
    for (int b = 0; b < 256; ++b) table.entry[b] = static_cast<uint8_t>(CodePageTable[b] >> shift);
    return table;
}

constexpr ByteTable kLowBytes = byte_of_units(0);
constexpr ByteTable kHighBytes = byte_of_units(8);

// Out of line: inlined into the export, the registers of its two tables
// (v8 to v15 among them, whose low halves belong to the caller) would be
// saved and restored on every call.
__attribute__((noinline)) void widen_blocks(const uint8_t* src, WCHAR* dst, int n)
{
    const TableRegisters low = load_table(kLowBytes.entry), high = load_table(kHighBytes.entry);
    auto* out = reinterpret_cast<uint8_t*>(dst);
    int i = 0;
    for (; n - i >= 16; i += 16) {
        const uint8x16_t bytes = vld1q_u8(src + i);
        vst2q_u8(out + 2 * i, (uint8x16x2_t{{look_up(low, bytes), look_up(high, bytes)}}));
    }
    widen_by_table(src + i, dst + i, n - i);
}

void widen_counted(const uint8_t* src, WCHAR* dst, int n)
{
    if (n < 16) return widen_by_table(src, dst, n);
    widen_blocks(src, dst, n);
}

int widen_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    const int n = terminated_length(src, capacity);
    widen_counted(src, dst, n);
    return n;
}

}  // namespace

int LANGFUNC_STDCALL multi_byte_to_wide_char(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr, int cbMultiByte,
                                             LPWSTR lpWideCharStr, int cchWideChar)
{
    return widen_call<terminated_length<uint8_t>, widen_counted, widen_terminated>(CodePage, lpMultiByteStr, cbMultiByte, lpWideCharStr,
                                                                                   cchWideChar);
}

}  // namespace langfunc::neon
