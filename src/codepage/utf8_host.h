// The two lookups of the crossing between UTF-8 and the host's bytes: the
// byte of a code point, through the reverse code page table, and the UTF-8
// form of a byte, made at compile time from CodePageTable.
#ifndef LANGFUNC_UTF8_HOST_H
#define LANGFUNC_UTF8_HOST_H

#include <stdint.h>

#include <array>

#include "code_page_table.h"
#include "compiled_reverse_lookup.h"
#include "utf8_sequence.h"

namespace langfunc {

// The byte whose code unit is `code_point`, or -1: none past the BMP.
inline int host_byte_of(uint32_t code_point)
{
    if (code_point > 0xFFFF) return -1;
    return byte_of_unit(CompiledReverseLookup, static_cast<WCHAR>(code_point));
}

constexpr std::array<Utf8Form, 256> utf8_of_bytes()
{
    std::array<Utf8Form, 256> forms{};
    for (int b = 0; b < 256; ++b) forms[b] = encode_utf8(CodePageTable[b]);
    return forms;
}
inline constexpr std::array<Utf8Form, 256> kUtf8OfByte = utf8_of_bytes();

constexpr bool bytes_take_at_most_three()
{
    for (const Utf8Form& form : kUtf8OfByte)
        if (form.length > 3) return false;
    return true;
}
static_assert(bytes_take_at_most_three(), "TERVIK_UTF8_SIZE counts three bytes of UTF-8 for each byte");

}  // namespace langfunc

#endif
