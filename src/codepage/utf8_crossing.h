// The crossing between UTF-8 and the host's bytes (code page 1257), by one
// policy: a character with a byte becomes that byte, any other character and
// each maximal subpart of an ill-formed sequence become '?'.  Every surface
// that takes Unicode text goes through here; it needs only the code page's
// tables and the C++ standard library, so the host tool compiles it too.
#ifndef LANGFUNC_UTF8_CROSSING_H
#define LANGFUNC_UTF8_CROSSING_H

#include <stddef.h>
#include <stdint.h>

#include "../base/byte_table.h"

namespace langfunc {

// The byte that stands for a character without one.
inline constexpr uint8_t kHostDefaultByte = '?';

// Where a strict crossing stopped: the offender's first byte and its length
// (one maximal subpart, or a whole character without a byte); length 0 when
// the text had none.
struct Utf8Offender {
    size_t offset;
    size_t length;
};

// A crossing's result: the size of the whole result, and the bytes of it
// stored (all of them, or as many whole characters as the room held).
struct Crossed {
    size_t size;
    size_t stored;
};

// UTF-8 to host bytes, one byte a character: stores at most `room` bytes.
Crossed utf8_to_host(const uint8_t* text, size_t length, uint8_t* target, size_t room);

// The same up to the first offender, which `offender` receives; the result
// is that of the text before it.
Crossed utf8_to_host_strict(const uint8_t* text, size_t length, uint8_t* target, size_t room, Utf8Offender& offender);

// Host bytes to UTF-8: stores at most `room` bytes, whole characters.
Crossed host_to_utf8(const uint8_t* text, size_t length, uint8_t* target, size_t room);

// UTF-8 to UTF-8 through a map of host bytes: each character that has a
// byte becomes the character of that byte's image under `map`; every other
// character stays as it is, and each maximal subpart of an ill-formed
// sequence becomes U+FFFD.  Stores at most `room` bytes, whole characters.
Crossed utf8_through_byte_map(const uint8_t* text, size_t length, const ByteTable& map, uint8_t* target, size_t room);

}  // namespace langfunc

#endif
