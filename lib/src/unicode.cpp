// The crossing between UTF-8 and the host's bytes, with the snprintf
// contract of tervik.h over src/codepage's crossing.
#include "tervik.h"
#include "unicode_text.h"

using tervik_lib::bytes_of;
using tervik_lib::room_of;
using tervik_lib::terminate;
using tervik_lib::text_length;

// Under the snprintf contract a result of 5 bytes needs a capacity of 6 for its zero; a returned
// size of capacity or more means the text was cut.
size_t tervik_utf8_to_host(const char* text, size_t length, char* target, size_t capacity)
{
    const langfunc::Crossed crossed = langfunc::utf8_to_host(bytes_of(text), text_length(text, length),
                                                             reinterpret_cast<uint8_t*>(target), room_of(capacity));
    terminate(target, capacity, crossed);
    return crossed.size;
}

// On success *error keeps its old contents, so test the return value for TERVIK_INVALID before
// reading it.
size_t tervik_utf8_to_host_strict(const char* text, size_t length, char* target, size_t capacity,
                                  tervik_utf8_error* error)
{
    langfunc::Utf8Offender offender;
    const langfunc::Crossed crossed = langfunc::utf8_to_host_strict(
        bytes_of(text), text_length(text, length), reinterpret_cast<uint8_t*>(target), room_of(capacity), offender);
    // Comes before the offender is looked at, so the invalid return goes through this step too.
    terminate(target, capacity, crossed);
    // A zero length is the mark of no offender; the offset alone could not tell, as 0 is also the
    // first byte's position.
    if (offender.length == 0) return crossed.size;
    if (error != nullptr) *error = {offender.offset, offender.length};
    return TERVIK_INVALID;
}

// The text can grow: a host byte above 0x7F takes two or more bytes in UTF-8, so a capacity of
// length + 1 may not do.
size_t tervik_host_to_utf8(const char* text, size_t length, char* target, size_t capacity)
{
    const langfunc::Crossed crossed = langfunc::host_to_utf8(bytes_of(text), text_length(text, length),
                                                             reinterpret_cast<uint8_t*>(target), room_of(capacity));
    terminate(target, capacity, crossed);
    return crossed.size;
}
