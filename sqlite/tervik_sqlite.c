/*
** tervik_sqlite: the host's order and case maps in SQLite, from libtervik.
**
** These are the answers of the host's language module, not Lithuanian
** alphabetical order: text goes through code page 1257, and the bytes are
** ordered and case-mapped by the module's Cyrillic (1251) tables, so that
** every one of 'ą č ę ė į š ų ū ž' sorts after 'z'.
**
** Collations, each a total order (CompareStringA's order of two
** zero-terminated strings):
**   TERVIK                     word sort: apostrophes and hyphen-minus signs
**                              weigh only as a tie-break
**   TERVIK_NOCASE              word sort, case folded
**   TERVIK_STRINGSORT          string sort: every byte weighs
**   TERVIK_STRINGSORT_NOCASE   string sort, case folded
** TEXT is UTF-8, taken into the host's bytes by libtervik's one policy ('?'
** for a character without a byte, U+FFFD for each ill-formed part).  Each
** collation has a _RAW twin (TERVIK_RAW, ...) that takes the bytes of the
** TEXT as they are, for databases that hold the host's own bytes.  A text
** ends at its first zero byte, as the host's strings do.
**
** Functions, all deterministic (usable in indexes); NULL gives NULL, and a
** BLOB is always the host's bytes as they are:
**   tervik_sortkey(x [, order])      BLOB whose bytewise order is the
**                                    collation named by order ('TERVIK')
**   tervik_upper(x), tervik_lower(x) the case maps of the characters that
**                                    have a byte; every other is left as is
**   tervik_sortkey_raw, tervik_upper_raw, tervik_lower_raw
**                                    the same over the bytes of a TEXT
**   tervik_like(pattern, x [, escape])
**                                    x LIKE pattern, case folded by the
**                                    module's maps (LIKE itself is untouched)
**
** Every connection that writes to a table that uses them must load this:
**   .load ./tervik_sqlite
**   SELECT name FROM people ORDER BY name COLLATE TERVIK;
*/
#include <string.h>

#include "sqlite3ext.h"
SQLITE_EXTENSION_INIT1

#include "tervik.h"

#ifndef SQLITE_INNOCUOUS
#define SQLITE_INNOCUOUS 0
#endif

typedef struct {
    const char* name;
    unsigned long flags;
    int raw; /* a TEXT is the host's bytes as they are */
} Order;

static const Order orders[] = {
    {"TERVIK", 0, 0},
    {"TERVIK_NOCASE", TERVIK_IGNORECASE, 0},
    {"TERVIK_STRINGSORT", TERVIK_STRINGSORT, 0},
    {"TERVIK_STRINGSORT_NOCASE", TERVIK_STRINGSORT | TERVIK_IGNORECASE, 0},
    {"TERVIK_RAW", 0, 1},
    {"TERVIK_NOCASE_RAW", TERVIK_IGNORECASE, 1},
    {"TERVIK_STRINGSORT_RAW", TERVIK_STRINGSORT, 1},
    {"TERVIK_STRINGSORT_NOCASE_RAW", TERVIK_STRINGSORT | TERVIK_IGNORECASE, 1},
};
#define ORDER_COUNT (sizeof orders / sizeof orders[0])

static int utf8_collate(void* order, int length1, const void* text1, int length2, const void* text2)
{
    const unsigned long flags = ((const Order*)order)->flags;
    return tervik_utf8_compare(flags, text1, (size_t)length1, text2, (size_t)length2) - TERVIK_EQUAL;
}

/* The host's bytes of a value, zero-terminated: on the stack when short,
   else from SQLite's heap. */
typedef struct {
    char* bytes;
    char* heap;
    char inline_bytes[256];
} Terminated;

static const char* terminated(Terminated* copy, const void* bytes, int length)
{
    copy->heap = NULL;
    copy->bytes = copy->inline_bytes;
    if ((size_t)length >= sizeof copy->inline_bytes) copy->bytes = copy->heap = sqlite3_malloc(length + 1);
    if (copy->bytes) {
        if (length > 0) memcpy(copy->bytes, bytes, (size_t)length);
        copy->bytes[length] = 0;
    }
    return copy->bytes;
}

/* The host's comparison needs zero-terminated strings, since counted ones
   are no total order in word sort.  A collation cannot fail: without memory
   for a long text's copy the two compare equal, and SQLite meets the
   shortage again at once. */
static int raw_collate(void* order, int length1, const void* text1, int length2, const void* text2)
{
    Terminated a, b;
    int result = TERVIK_EQUAL;
    if (terminated(&a, text1, length1) && terminated(&b, text2, length2))
        result = tervik_compare_string(((const Order*)order)->flags, a.bytes, TERVIK_TERMINATED, b.bytes,
                                       TERVIK_TERMINATED);
    sqlite3_free(a.heap);
    if (a.bytes) sqlite3_free(b.heap);
    return result - TERVIK_EQUAL;
}

/* The bytes and length of a function's argument, and whether they are the
   host's own (a BLOB, or any value under a raw form) or UTF-8. */
typedef struct {
    const char* bytes;
    size_t length;
    int host;
} Argument;

/* 0 for NULL (the result is then NULL), 1 when filled, -1 when out of
   memory (reported). */
static int argument(sqlite3_context* context, sqlite3_value* value, int raw, Argument* out)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) return 0;
    out->host = raw || type == SQLITE_BLOB;
    out->bytes = type == SQLITE_BLOB ? sqlite3_value_blob(value) : (const char*)sqlite3_value_text(value);
    out->length = (size_t)sqlite3_value_bytes(value);
    if (!out->bytes && out->length > 0) {
        sqlite3_result_error_nomem(context);
        return -1;
    }
    if (!out->bytes) out->bytes = "";
    return 1;
}

/* The order that a function's second argument names, in any case: NULL
   when it is NULL (the result is then NULL) or when it names none (the
   error is set). */
static const Order* order_named(sqlite3_context* context, sqlite3_value* value)
{
    if (sqlite3_value_type(value) == SQLITE_NULL) return NULL;
    const char* name = (const char*)sqlite3_value_text(value);
    if (!name) {
        sqlite3_result_error_nomem(context);
        return NULL;
    }
    const char* function = sqlite3_user_data(context) ? "tervik_sortkey_raw" : "tervik_sortkey";
    char* message;
    /* A name with a zero byte inside would otherwise match by its first part. */
    if (strlen(name) != (size_t)sqlite3_value_bytes(value)) {
        message = sqlite3_mprintf("%s: the order's name %Q has a zero byte after it", function, name);
    } else {
        for (size_t i = 0; i < ORDER_COUNT; i++)
            if (sqlite3_stricmp(name, orders[i].name) == 0) return &orders[i];
        message = sqlite3_mprintf("%s: no order is named %Q: the orders are TERVIK, TERVIK_NOCASE, "
                                  "TERVIK_STRINGSORT, TERVIK_STRINGSORT_NOCASE and their _RAW forms",
                                  function, name);
    }
    if (message) sqlite3_result_error(context, message, -1);
    else sqlite3_result_error_nomem(context);
    sqlite3_free(message);
    return NULL;
}

/* tervik_sortkey(x [, order]) and, with user data, tervik_sortkey_raw,
   which takes the bytes of a TEXT as they are whatever the order's name. */
static void sort_key_function(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const Order* order = argc > 1 ? order_named(context, argv[1]) : orders;
    Argument x;
    if (!order || argument(context, argv[0], sqlite3_user_data(context) || order->raw, &x) <= 0) return;
    const size_t capacity = TERVIK_SORT_KEY_SIZE(x.length);
    unsigned char* key = sqlite3_malloc64(capacity);
    if (!key) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const size_t size = x.host ? tervik_sort_key(order->flags, x.bytes, x.length, key, capacity)
                               : tervik_utf8_sort_key(order->flags, x.bytes, x.length, key, capacity);
    sqlite3_result_blob64(context, key, size, sqlite3_free);
}

/* A case map: the UTF-8 form, or the byte form over a copy. */
typedef struct {
    size_t (*utf8)(const char*, size_t, char*, size_t);
    size_t (*bytes)(char*, size_t);
    int raw;
} CaseMap;

static const CaseMap upper = {tervik_utf8_upper, tervik_char_upper_buff, 0};
static const CaseMap lower = {tervik_utf8_lower, tervik_char_lower_buff, 0};
static const CaseMap upper_raw = {tervik_utf8_upper, tervik_char_upper_buff, 1};
static const CaseMap lower_raw = {tervik_utf8_lower, tervik_char_lower_buff, 1};

/* The UTF-8 case map of `length` bytes into memory from sqlite3_malloc, its
   size in *size.  Most maps keep a text's length; a longer one is made
   again at its whole size. */
static char* mapped_utf8(const CaseMap* map, const char* text, size_t length, size_t* size)
{
    size_t capacity = length + 1;
    char* out = sqlite3_malloc64(capacity);
    if (!out) return NULL;
    *size = map->utf8(text, length, out, capacity);
    if (*size < capacity) return out;
    sqlite3_free(out);
    capacity = *size + 1;
    out = sqlite3_malloc64(capacity);
    if (out) map->utf8(text, length, out, capacity);
    return out;
}

static void case_function(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    (void)argc;
    const CaseMap* map = sqlite3_user_data(context);
    Argument x;
    if (argument(context, argv[0], map->raw, &x) <= 0) return;
    size_t size = x.length;
    char* out;
    if (x.host) {
        out = sqlite3_malloc64(size + 1);
        if (out) map->bytes(memcpy(out, x.bytes, size), size);
    } else {
        out = mapped_utf8(map, x.bytes, x.length, &size);
    }
    if (!out) sqlite3_result_error_nomem(context);
    else if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) sqlite3_result_blob64(context, out, size, sqlite3_free);
    else sqlite3_result_text64(context, out, size, sqlite3_free, SQLITE_UTF8);
}

/* The length of the UTF-8 character that starts with `lead`: the case maps'
   results are well-formed, so the lead byte tells it. */
static size_t character_length(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2
                                                                          : lead < 0xF0   ? 3
                                                                                          : 4; }

typedef struct {
    const char* at;
    const char* end;
} Cursor;

/* One element of a pattern: a character that stands for itself (also one
   after the escape), '_' for any one character, '%' for any run, or an
   escape that ends the pattern, which matches nothing. */
typedef enum { LITERAL,
               ANY,
               ANY_RUN,
               BROKEN } TokenKind;

typedef struct {
    TokenKind kind;
    const char* at;
    size_t length;
} Token;

static Token next_token(Cursor* pattern, Cursor escape)
{
    Token token = {LITERAL, pattern->at, character_length((unsigned char)*pattern->at)};
    pattern->at += token.length;
    if (escape.at && token.length == (size_t)(escape.end - escape.at) && !memcmp(token.at, escape.at, token.length)) {
        if (pattern->at == pattern->end) token.kind = BROKEN;
        else token.at = pattern->at, token.length = character_length((unsigned char)*token.at);
        pattern->at += token.kind == BROKEN ? 0 : token.length;
    } else if (*token.at == '%') {
        token.kind = ANY_RUN;
    } else if (*token.at == '_') {
        token.kind = ANY;
    }
    return token;
}

/* Whether the text matches the pattern.  At a mismatch the last '%' takes
   one more character and the rest is tried again from there; an earlier '%'
   never needs to, so the time is at most the product of the lengths. */
static int like_match(Cursor pattern, Cursor text, Cursor escape)
{
    Cursor retry_pattern = {NULL, NULL}, retry_text = text;
    for (;;) {
        if (pattern.at < pattern.end) {
            const Token token = next_token(&pattern, escape);
            if (token.kind == BROKEN) return 0;
            if (token.kind == ANY_RUN) {
                retry_pattern = pattern;
                retry_text = text;
                continue;
            }
            if (text.at < text.end) {
                const size_t length = character_length((unsigned char)*text.at);
                if (token.kind == ANY || (token.length == length && !memcmp(token.at, text.at, length))) {
                    text.at += length;
                    continue;
                }
            }
        } else if (text.at == text.end) {
            return 1;
        }
        if (!retry_pattern.at || retry_text.at == retry_text.end) return 0;
        retry_text.at += character_length((unsigned char)*retry_text.at);
        text = retry_text;
        pattern = retry_pattern;
    }
}

/* The upper-case map of a value's UTF-8 as a cursor over memory from
   sqlite3_malloc; at == NULL when out of memory. */
static Cursor folded(const Argument* value)
{
    size_t size = 0;
    Cursor out = {mapped_utf8(&upper, value->bytes, value->length, &size), NULL};
    out.end = out.at ? out.at + size : NULL;
    return out;
}

/* tervik_like(pattern, x [, escape]): x LIKE pattern, the three folded by
   the module's upper-case map.  The arguments are in the order of SQLite's
   own like(), which LIKE calls. */
static void like_function(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    Argument pattern, text, escape;
    if (argument(context, argv[0], 0, &pattern) <= 0 || argument(context, argv[1], 0, &text) <= 0) return;
    if (argc > 2 && argument(context, argv[2], 0, &escape) <= 0) return;
    const int limit = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (pattern.length > (size_t)limit) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    if (argc > 2 && (escape.length == 0 || character_length((unsigned char)*escape.bytes) != escape.length)) {
        sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        return;
    }
    const Cursor p = folded(&pattern), t = p.at ? folded(&text) : p;
    const Cursor e = argc > 2 && t.at ? folded(&escape) : (Cursor){NULL, NULL};
    if (!t.at || (argc > 2 && !e.at)) sqlite3_result_error_nomem(context);
    else sqlite3_result_int(context, like_match(p, t, e));
    sqlite3_free((void*)p.at);
    sqlite3_free((void*)t.at);
    sqlite3_free((void*)e.at);
}

typedef struct {
    const char* name;
    int arguments;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
    const void* data;
} Function;

static const int raw_form = 1;

static const Function functions[] = {
    {"tervik_sortkey", 1, sort_key_function, NULL},
    {"tervik_sortkey", 2, sort_key_function, NULL},
    {"tervik_sortkey_raw", 1, sort_key_function, &raw_form},
    {"tervik_sortkey_raw", 2, sort_key_function, &raw_form},
    {"tervik_upper", 1, case_function, &upper},
    {"tervik_lower", 1, case_function, &lower},
    {"tervik_upper_raw", 1, case_function, &upper_raw},
    {"tervik_lower_raw", 1, case_function, &lower_raw},
    {"tervik_like", 2, like_function, NULL},
    {"tervik_like", 3, like_function, NULL},
};

#ifdef _WIN32
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    int sqlite3_terviksqlite_init(sqlite3* db, char** error, const sqlite3_api_routines* api)
{
    (void)error;
    SQLITE_EXTENSION_INIT2(api);
    int rc = SQLITE_OK;
    for (size_t i = 0; rc == SQLITE_OK && i < ORDER_COUNT; i++)
        rc = sqlite3_create_collation(db, orders[i].name, SQLITE_UTF8, (void*)&orders[i],
                                      orders[i].raw ? raw_collate : utf8_collate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (size_t i = 0; rc == SQLITE_OK && i < sizeof functions / sizeof functions[0]; i++)
        rc = sqlite3_create_function(db, functions[i].name, functions[i].arguments, flags, (void*)functions[i].data,
                                     functions[i].function, NULL, NULL);
    return rc;
}
