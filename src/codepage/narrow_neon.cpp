// WideCharToMultiByte with NEON: 16 units a block, loaded as 32 bytes and
// split into their low and their high bytes (so a source at an odd address
// takes the same way).  A block of ASCII alone, the units below 0x80, which
// are their own bytes (code_page_table.h), stores its low bytes; any other
// block goes unit by unit through the index, as the scalar kernel does.
#include <arm_neon.h>

#include "../base/string_length_neon.h"
#include "narrow.h"

namespace langfunc::neon {

bool narrow_indexed(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    bool used_default = false;
    int i = 0;
    for (; n - i >= 16; i += 16) {
        const uint8x16x2_t bytes = vld2q_u8(reinterpret_cast<const uint8_t*>(src + i));
        const uint8x16_t above_ascii = vorrq_u8(bytes.val[1], vandq_u8(bytes.val[0], vdupq_n_u8(0x80)));
        if (vmaxvq_u8(above_ascii) == 0)
            vst1q_u8(dst + i, bytes.val[0]);
        else
            used_default |= scalar::narrow_indexed(lookup, src + i, dst + i, 16, default_byte);
    }
    return scalar::narrow_indexed(lookup, src + i, dst + i, n - i, default_byte) || used_default;
}

int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity, uint8_t default_byte,
                      bool& used_default)
{
    const int n = terminated_length(reinterpret_cast<const uint16_t*>(src), capacity);
    used_default = narrow_indexed(lookup, src, dst, n, default_byte);
    return n;
}

}  // namespace langfunc::neon
