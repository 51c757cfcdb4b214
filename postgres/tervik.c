/*
 * tervik: the host's sort keys, case maps and code page 1257 conversions in
 * PostgreSQL, from libtervik.
 *
 * Every function is IMMUTABLE STRICT PARALLEL SAFE: its answer depends on
 * its arguments alone, so it may stand in an index's expression.
 *   tervik_sortkey(x [, ignore_case, string_sort])  bytea whose order
 *       (bytea's own, memcmp and then the shorter) is CompareStringA's order
 *       of zero-terminated strings under NORM_IGNORECASE and SORT_STRINGSORT
 *   tervik_sortkey_version()  the version of the keys' form
 *   tervik_upper(x), tervik_lower(x)  CharUpperBuffA/CharLowerBuffA
 *   tervik_encode(text) bytea, tervik_decode(bytea) text  the host's bytes of
 *       a text, and the text of the host's bytes
 * A text argument is taken as server_text.h says; a bytea is the host's bytes
 * as they are.  The operator class tervik_ops is in key_order.c.
 */
#include "postgres.h"

#include "fmgr.h"
#include "mb/pg_wchar.h"
#include "utils/builtins.h"
#include "utils/memutils.h"

#include "server_text.h"
#include "tervik.h"

PG_MODULE_MAGIC;

static unsigned long flags_of(FunctionCallInfo fcinfo)
{
    if (PG_NARGS() < 3) return 0;
    return (PG_GETARG_BOOL(1) ? TERVIK_IGNORECASE : 0) | (PG_GETARG_BOOL(2) ? TERVIK_STRINGSORT : 0);
}

static bytea* sort_key(unsigned long flags, const char* text, size_t length, bool host_bytes)
{
    size_t (*const key_of)(unsigned long, const char*, size_t, unsigned char*, size_t) =
        host_bytes ? tervik_sort_key : tervik_utf8_sort_key;
    const size_t largest = MaxAllocSize - VARHDRSZ;
    size_t capacity = TERVIK_SORT_KEY_SIZE(length);
    if (capacity > largest) capacity = key_of(flags, text, length, NULL, 0);
    if (capacity > largest)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                        errmsg("tervik_sortkey: the key of %zu bytes exceeds the largest value", capacity)));
    bytea* key = palloc(VARHDRSZ + capacity);
    const size_t size = key_of(flags, text, length, (unsigned char*)VARDATA(key), capacity);
    if (size == 0 && !host_bytes) report_no_memory(length);
    SET_VARSIZE(key, VARHDRSZ + size);
    return key;
}

PG_FUNCTION_INFO_V1(tervik_sortkey_text);
Datum tervik_sortkey_text(PG_FUNCTION_ARGS)
{
    const ServerText input = server_text(PG_GETARG_TEXT_PP(0));
    PG_RETURN_BYTEA_P(sort_key(flags_of(fcinfo), input.data, input.length, input.host_bytes));
}

PG_FUNCTION_INFO_V1(tervik_sortkey_bytea);
Datum tervik_sortkey_bytea(PG_FUNCTION_ARGS)
{
    const bytea* bytes = PG_GETARG_BYTEA_PP(0);
    PG_RETURN_BYTEA_P(sort_key(flags_of(fcinfo), VARDATA_ANY(bytes), VARSIZE_ANY_EXHDR(bytes), true));
}

PG_FUNCTION_INFO_V1(tervik_sortkey_version);
Datum tervik_sortkey_version(PG_FUNCTION_ARGS)
{
    (void)fcinfo;
    PG_RETURN_INT32((int32)tervik_sort_key_version());
}

static text* map_text(const text* value, TextWriter utf8_map, size_t (*host_map)(char*, size_t))
{
    const ServerText input = server_text(value);
    if (input.host_bytes) {
        struct varlena* mapped = (struct varlena*)cstring_to_text_with_len(input.data, (int)input.length);
        host_map(VARDATA(mapped), input.length);
        return mapped;
    }
    const struct varlena* mapped = written_value(utf8_map, input.data, input.length, TERVIK_UTF8_SIZE(input.length));
    if (GetDatabaseEncoding() == PG_UTF8) return (text*)mapped;
    return server_text_value(VARDATA(mapped), VARSIZE(mapped) - VARHDRSZ, false);
}

static bytea* map_bytes(const bytea* value, size_t (*host_map)(char*, size_t))
{
    const size_t length = VARSIZE_ANY_EXHDR(value);
    bytea* mapped = palloc(VARHDRSZ + length);
    SET_VARSIZE(mapped, VARHDRSZ + length);
    memcpy(VARDATA(mapped), VARDATA_ANY(value), length);
    host_map(VARDATA(mapped), length);
    return mapped;
}

PG_FUNCTION_INFO_V1(tervik_upper_text);
Datum tervik_upper_text(PG_FUNCTION_ARGS) { PG_RETURN_TEXT_P(map_text(PG_GETARG_TEXT_PP(0), tervik_utf8_upper, tervik_char_upper_buff)); }

PG_FUNCTION_INFO_V1(tervik_lower_text);
Datum tervik_lower_text(PG_FUNCTION_ARGS) { PG_RETURN_TEXT_P(map_text(PG_GETARG_TEXT_PP(0), tervik_utf8_lower, tervik_char_lower_buff)); }

PG_FUNCTION_INFO_V1(tervik_upper_bytea);
Datum tervik_upper_bytea(PG_FUNCTION_ARGS) { PG_RETURN_BYTEA_P(map_bytes(PG_GETARG_BYTEA_PP(0), tervik_char_upper_buff)); }

PG_FUNCTION_INFO_V1(tervik_lower_bytea);
Datum tervik_lower_bytea(PG_FUNCTION_ARGS) { PG_RETURN_BYTEA_P(map_bytes(PG_GETARG_BYTEA_PP(0), tervik_char_lower_buff)); }

/* The host's bytes of a text: a character without a byte becomes '?', as
   the host's WideCharToMultiByte makes it. */
PG_FUNCTION_INFO_V1(tervik_encode);
Datum tervik_encode(PG_FUNCTION_ARGS)
{
    const ServerText input = server_text(PG_GETARG_TEXT_PP(0));
    if (input.host_bytes) PG_RETURN_BYTEA_P((bytea*)cstring_to_text_with_len(input.data, (int)input.length));
    PG_RETURN_BYTEA_P(written_value(tervik_utf8_to_host, input.data, input.length, TERVIK_HOST_SIZE(input.length)));
}

/* The text of the host's bytes: every byte has a character, but a text value
   holds no zero byte, so one is an error. */
PG_FUNCTION_INFO_V1(tervik_decode);
Datum tervik_decode(PG_FUNCTION_ARGS)
{
    const bytea* bytes = PG_GETARG_BYTEA_PP(0);
    const char* data = VARDATA_ANY(bytes);
    const size_t length = VARSIZE_ANY_EXHDR(bytes);
    check_no_zero_byte("tervik_decode", data, length);
    PG_RETURN_TEXT_P(server_text_value(data, length, true));
}
