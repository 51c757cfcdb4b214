// What the UTF-8 functions share: the length of a text, and the room of a
// target that keeps a byte for the terminator.
#ifndef TERVIK_LIB_UNICODE_TEXT_H
#define TERVIK_LIB_UNICODE_TEXT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "../../src/codepage/utf8_crossing.h"
#include "tervik.h"

namespace tervik_lib {

inline const uint8_t* bytes_of(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// A TERVIK_TERMINATED text's length is that of its bytes before the zero.
inline size_t text_length(const char* text, size_t length)
{
    return length == TERVIK_TERMINATED ? strlen(text) : length;
}

// The bytes of a target of `capacity` that may hold the result.
inline size_t room_of(size_t capacity) { return capacity == 0 ? 0 : capacity - 1; }

// Ends what was stored with the terminator, where there is a target.
inline void terminate(char* target, size_t capacity, langfunc::Crossed crossed)
{
    if (capacity != 0) target[crossed.stored] = '\0';
}

}  // namespace tervik_lib

#endif
