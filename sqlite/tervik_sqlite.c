/*
** tervik_sqlite: the host's order and case in SQLite, from libtervik.
**
** Collations order TEXT as CompareStringA orders two zero-terminated
** strings, the one form of that comparison that is a total order:
**   TERVIK                     word sort (apostrophes and hyphen-minus signs
**                              weigh only as a tie-break)
**   TERVIK_NOCASE              word sort, case folded (NORM_IGNORECASE)
**   TERVIK_STRINGSORT          string sort (SORT_STRINGSORT)
**   TERVIK_STRINGSORT_NOCASE   string sort, case folded
** TEXT is UTF-8 and is converted as a host converts its Unicode text: to
** code page 1257, one byte for each UTF-16 code unit, '?' for a unit without
** one.  Each collation has a _RAW twin (TERVIK_RAW, ...) that takes the
** bytes of the TEXT as they are, for databases that hold the host's own
** bytes.  A text ends at its first zero byte, as the host's strings do.
**
** Functions, all deterministic (usable in indexes); NULL gives NULL, and a
** BLOB argument is always the host's bytes as they are:
**   tervik_sortkey(x [, order])  BLOB: bytes whose order (memcmp, then the
**                                shorter) is the collation named by order
**                                (default 'TERVIK')
**   tervik_upper(x), tervik_lower(x)  CharUpperBuffA/CharLowerBuffA over
**                                every byte: TEXT through code page 1257 and
**                                back, a BLOB as a BLOB
**
**   .load ./tervik_sqlite
**   SELECT name FROM people ORDER BY name COLLATE TERVIK;
*/
#include <stdlib.h>
#include <string.h>

#include "sqlite3ext.h"
SQLITE_EXTENSION_INIT1

#include "order.h"
#include "tervik.h"

#ifndef SQLITE_INNOCUOUS
#define SQLITE_INNOCUOUS 0
#endif

static int collate(void* order, int length1, const void* text1, int length2, const void* text2)
{
    return order_compare(order, text1, (size_t)length1, text2, (size_t)length2);
}

/* The host's bytes of a function's argument: a BLOB as it is, anything else
   as its TEXT under `order`.  Returns 1 for NULL, 0 when filled, -1 when out
   of memory (reported). */
static int argument_bytes(sqlite3_context* context, sqlite3_value* value, const Order* order, HostBytes* host)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) return 1;
    int failed;
    if (type == SQLITE_BLOB) {
        failed = host_bytes_copy(host, sqlite3_value_blob(value), (size_t)sqlite3_value_bytes(value));
    } else {
        const unsigned char* text = sqlite3_value_text(value);
        if (!text) {
            sqlite3_result_error_nomem(context);
            return -1;
        }
        failed = order_host_bytes(order, host, text, (size_t)sqlite3_value_bytes(value));
    }
    if (failed) sqlite3_result_error_nomem(context);
    return failed ? -1 : 0;
}

static const Order* order_named(sqlite3_context* context, sqlite3_value* value)
{
    const char* name = (const char*)sqlite3_value_text(value);
    for (size_t i = 0; name && i < order_count; i++)
        if (sqlite3_stricmp(name, orders[i].name) == 0) return &orders[i];
    sqlite3_result_error(context, "tervik_sortkey: the order is one of the collations TERVIK, TERVIK_NOCASE, TERVIK_STRINGSORT, TERVIK_STRINGSORT_NOCASE and their _RAW forms", -1);
    return NULL;
}

static void sort_key_function(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const Order* order = argc > 1 ? order_named(context, argv[1]) : &orders[0];
    HostBytes host;
    if (!order || argument_bytes(context, argv[0], order, &host) != 0) return;
    const size_t capacity = TERVIK_SORT_KEY_SIZE(host.length);
    unsigned char* key = sqlite3_malloc64(capacity);
    if (key) {
        const size_t size = tervik_sort_key(order->flags, host.bytes, host.length, key, capacity);
        sqlite3_result_blob64(context, key, size, sqlite3_free);
    } else {
        sqlite3_result_error_nomem(context);
    }
    host_bytes_release(&host);
}

static void map_case(sqlite3_context* context, sqlite3_value* value, size_t (*map)(char*, size_t))
{
    HostBytes host;
    if (argument_bytes(context, value, &orders[0], &host) != 0) return;
    map(host.bytes, host.length);
    if (sqlite3_value_type(value) == SQLITE_BLOB) {
        sqlite3_result_blob64(context, host.bytes, host.length, SQLITE_TRANSIENT);
    } else {
        size_t length;
        char* utf8 = utf8_from_host_bytes(host.bytes, host.length, &length);
        if (utf8) sqlite3_result_text64(context, utf8, length, free, SQLITE_UTF8);
        else sqlite3_result_error_nomem(context);
    }
    host_bytes_release(&host);
}

static void upper_function(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    (void)argc;
    map_case(context, argv[0], tervik_char_upper_buff);
}

static void lower_function(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    (void)argc;
    map_case(context, argv[0], tervik_char_lower_buff);
}

#ifdef _WIN32
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    int sqlite3_terviksqlite_init(sqlite3* db, char** error, const sqlite3_api_routines* api)
{
    (void)error;
    SQLITE_EXTENSION_INIT2(api);
    order_prepare();
    const int function_flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = SQLITE_OK;
    for (size_t i = 0; rc == SQLITE_OK && i < order_count; i++)
        rc = sqlite3_create_collation(db, orders[i].name, SQLITE_UTF8, (void*)&orders[i], collate);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "tervik_sortkey", 1, function_flags, NULL, sort_key_function, NULL, NULL);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "tervik_sortkey", 2, function_flags, NULL, sort_key_function, NULL, NULL);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "tervik_upper", 1, function_flags, NULL, upper_function, NULL, NULL);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "tervik_lower", 1, function_flags, NULL, lower_function, NULL, NULL);
    return rc;
}
