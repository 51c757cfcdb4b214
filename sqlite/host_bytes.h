/* The host's bytes of SQLite's text, and back.  TEXT is UTF-8; the host's
   bytes are code page 1257, one byte for each UTF-16 code unit, as a host
   converts its Unicode text with WideCharToMultiByte. */
#ifndef TERVIK_SQLITE_HOST_BYTES_H
#define TERVIK_SQLITE_HOST_BYTES_H

#include <stddef.h>

/* A word is held on the stack: comparing two of them allocates nothing. */
#define HOST_BYTES_INLINE 256

typedef struct {
    char* bytes; /* `length` bytes, then a zero byte */
    size_t length;
    char* heap;
    char inline_bytes[HOST_BYTES_INLINE];
} HostBytes;

/* Asks the module, once in the process, for the byte of every UTF-16 code
   unit; the conversions from UTF-8 need it done. */
void host_bytes_prepare(void);

/* Fill `host` with the code page 1257 form of `length` bytes of UTF-8.  A
   character becomes one byte, or the default byte '?' when it has none; one
   beyond U+FFFF is two UTF-16 units and so two '?'.  Ill-formed UTF-8 is
   read as U+FFFD for each maximal part of a sequence (as Python's
   decode("utf-8", "replace") reads it), and so gives '?' too.  Returns 0,
   or -1 when there is no memory for a long text. */
int host_bytes_from_utf8(HostBytes* host, const unsigned char* utf8, size_t length);

/* The byte of each UTF-16 code unit, filled by host_bytes_prepare. */
extern unsigned char host_unit_bytes[0x10000];

unsigned char host_byte_of_sequence(const unsigned char** at, const unsigned char* end, int* pair);

/* The host's byte of the UTF-8 character at *at (before `end`), moving *at
   past it; for one beyond U+FFFF, the first of its two bytes, and *pair is
   set.  A character of one or two bytes (ASCII, Latin, Greek, Cyrillic) is
   read here; the rest by host_byte_of_sequence. */
static inline unsigned char host_byte_next(const unsigned char** at, const unsigned char* end, int* pair)
{
    const unsigned char* s = *at;
    if (s[0] < 0x80) {
        *at = s + 1;
        return s[0];
    }
    if (s[0] >= 0xC2 && s[0] <= 0xDF && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
        *at = s + 2;
        return host_unit_bytes[(s[0] & 0x1F) << 6 | (s[1] & 0x3F)];
    }
    return host_byte_of_sequence(at, end, pair);
}

/* Fill `host` with a copy of `length` bytes taken as they are. */
int host_bytes_copy(HostBytes* host, const void* bytes, size_t length);

void host_bytes_release(HostBytes* host);

/* The UTF-8 of `length` bytes of code page 1257, in memory from malloc, and
   its length in *utf8_length; NULL when there is no memory. */
char* utf8_from_host_bytes(const char* bytes, size_t length, size_t* utf8_length);

#endif
