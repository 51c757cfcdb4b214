// A counted UTF-8 text read a character at a time as its host bytes, by the
// crossing's policy, straight from the text: the sort key and the comparison
// of UTF-8 text read it in place and convert nothing first.
#ifndef TERVIK_LIB_UTF8_HOST_READER_H
#define TERVIK_LIB_UTF8_HOST_READER_H

#include <stddef.h>
#include <stdint.h>

#include "../../src/codepage/compiled_reverse_lookup.h"
#include "../../src/codepage/utf8_crossing.h"
#include "../../src/codepage/utf8_host.h"

namespace tervik_lib {

struct Utf8Reader {
    const uint8_t* at;
    const uint8_t* end;
};

// Characters of three and four bytes, and ill-formed sequences: by the
// decoder, one maximal subpart at a time, as the crossing reads them.
__attribute__((noinline)) inline uint8_t next_wide_host_byte(Utf8Reader& text)
{
    const langfunc::Utf8Char c = langfunc::decode_utf8(text.at, static_cast<size_t>(text.end - text.at));
    text.at += c.length;
    const int byte = c.well_formed ? langfunc::host_byte_of(c.code_point) : -1;
    return byte < 0 ? langfunc::kHostDefaultByte : static_cast<uint8_t>(byte);
}

// The host byte of a character of one or two bytes (U+0000..U+07FF: ASCII,
// Latin, Greek, Cyrillic), or 0 at the end, and its length; -1 for any other
// character.  No character of two bytes has the byte 0, so an index entry of
// 0 means that it has none.
inline int short_host_byte(const uint8_t* at, const uint8_t* end, size_t& length)
{
    if (at == end) return length = 0, 0;
    const uint8_t first = at[0];
    if (first < 0x80) return length = 1, first;
    if (first < 0xC2 || first > 0xDF || end - at < 2 || (at[1] & 0xC0) != 0x80) return -1;
    const uint8_t byte = langfunc::CompiledReverseLookup.byte_index[(first & 0x1F) << 6 | (at[1] & 0x3F)];
    length = 2;
    return byte != 0 ? byte : langfunc::kHostDefaultByte;
}

// The host byte of the next character, 0 at the end: the end weighs as the
// zero byte that ends a zero-terminated string.
inline uint8_t next_host_byte(Utf8Reader& text)
{
    size_t length = 0;
    const int byte = short_host_byte(text.at, text.end, length);
    if (byte < 0) return next_wide_host_byte(text);
    text.at += length;
    return static_cast<uint8_t>(byte);
}

}  // namespace tervik_lib

#endif
