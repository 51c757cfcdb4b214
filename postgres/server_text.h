/* Text of the database's encoding as the library takes it, and back.  A
   WIN1257 database holds the host's bytes as they stand (code page 1257 is
   the host's ANSI code page); a UTF8 one holds UTF-8, which the library
   takes into the host's bytes itself; any other encoding is converted to
   UTF-8 by the server first, and results are converted back. */
#ifndef TERVIK_POSTGRES_SERVER_TEXT_H
#define TERVIK_POSTGRES_SERVER_TEXT_H

#include "postgres.h"

#include <stdbool.h>
#include <stddef.h>

typedef struct {
    const char* data; /* not zero-terminated */
    size_t length;
    bool host_bytes; /* the host's bytes; else UTF-8 */
} ServerText;

/* The library's form of a text value's bytes: the bytes themselves, or a
   conversion to UTF-8 in memory of the current context. */
ServerText server_text(const text* value);

/* Frees what server_text allocated for `value`, if anything. */
void server_text_release(ServerText* input, const text* value);

/* A snprintf-like writer of the library: writes at most `capacity` bytes,
   zero-terminated, and returns the size of the whole result. */
typedef size_t (*TextWriter)(const char* text, size_t length, char* target, size_t capacity);

/* A value (text or bytea) holding write(data, length), whose result is at
   most `bound` bytes; an error when it would pass the largest value. */
struct varlena* written_value(TextWriter write, const char* data, size_t length, size_t bound);

/* The text value of the database's encoding for `length` bytes in the form
   `host_bytes` says; the server's conversion reports a character that its
   encoding lacks. */
text* server_text_value(const char* data, size_t length, bool host_bytes);

/* The error for a key or comparison of UTF-8 text that the library could
   not convert: it takes a long text into memory of its own, and answers 0,
   which is no key's size and no comparison's result, when it finds none. */
pg_attribute_noreturn() void report_no_memory(size_t length);

/* An error unless `length` bytes of the host hold no zero byte, which no
   text value can hold. */
void check_no_zero_byte(const char* function, const char* bytes, size_t length);

#endif
