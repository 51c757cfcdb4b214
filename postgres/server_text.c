/*
 * Carries text between the database's encoding and the two forms the library takes, the host's
 * bytes or UTF-8. On the way in a text is borrowed in place unless the server has to convert it,
 * so the release compares pointers to learn whether there is anything to free. On the way out
 * results are built as new values in the current memory context.
 */
#include "server_text.h"

#include <string.h>

#include "mb/pg_wchar.h"
#include "utils/builtins.h"
#include "utils/memutils.h"

#include "tervik.h"

static bool database_holds_host_bytes(void) { return GetDatabaseEncoding() == PG_WIN1257; }

ServerText server_text(const text* value)
{
    const char* data = VARDATA_ANY(value);
    ServerText input = {data, VARSIZE_ANY_EXHDR(value), database_holds_host_bytes()};
    if (!input.host_bytes && GetDatabaseEncoding() != PG_UTF8) {
        /* SQL_ASCII text passes as it is and must then be UTF-8 already,
           which the server's conversion checks. */
        input.data = pg_server_to_any(data, (int)input.length, PG_UTF8);
        /* A new pointer means a zero-terminated conversion whose size may differ; the original
           pointer has no terminator, so its length stands. */
        if (input.data != data) input.length = strlen(input.data);
    }
    return input;
}

void server_text_release(ServerText* input, const text* value)
{
    /* `value` must be the same pointer server_text was given, or borrowed bytes would be freed. */
    if (input->data != VARDATA_ANY(value)) pfree((char*)input->data);
}

struct varlena* written_value(TextWriter write, const char* data, size_t length, size_t bound)
{
    const size_t largest = MaxAllocSize - VARHDRSZ - 1;
    /* The bound is only an estimate, so an oversized one is replaced by the exact size, measured
       by writing nothing. */
    if (bound > largest) bound = write(data, length, NULL, 0);
    if (bound > largest)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                        errmsg("tervik: a result of %zu bytes exceeds the largest value", bound)));
    struct varlena* value = palloc(VARHDRSZ + bound + 1);
    /* The extra byte takes the writer's terminator, which the value's size leaves out. */
    const size_t size = write(data, length, VARDATA(value), bound + 1);
    SET_VARSIZE(value, VARHDRSZ + size);
    return value;
}

text* server_text_value(const char* data, size_t length, bool host_bytes)
{
    if (host_bytes == database_holds_host_bytes()) {
        if (host_bytes || GetDatabaseEncoding() == PG_UTF8) return cstring_to_text_with_len(data, (int)length);
    } else if (host_bytes) {
        const text* utf8 = written_value(tervik_host_to_utf8, data, length, TERVIK_UTF8_SIZE(length));
        /* Recurses once at most, since the text is now UTF-8. */
        return server_text_value(VARDATA(utf8), VARSIZE(utf8) - VARHDRSZ, false);
    }
    const char* converted = pg_any_to_server(data, (int)length, PG_UTF8);
    return converted == data ? cstring_to_text_with_len(data, (int)length) : cstring_to_text(converted);
}

void report_no_memory(size_t length)
{
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory"),
                    errdetail("tervik: no memory to take a text of %zu bytes into the host's bytes", length)));
}

void check_no_zero_byte(const char* function, const char* bytes, size_t length)
{
    const char* zero = memchr(bytes, 0, length);
    if (zero)
        ereport(ERROR, (errcode(ERRCODE_CHARACTER_NOT_IN_REPERTOIRE),
                        errmsg("%s: the zero byte at offset %zu cannot be in a text value", function, (size_t)(zero - bytes))));
}
