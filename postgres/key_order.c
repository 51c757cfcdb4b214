/*
 * The operator class tervik_ops: text in the host's order, CompareStringA's
 * order of two zero-terminated strings with no flags (word sort, case
 * counts), the order of tervik_sortkey(x).  A comparison takes both texts
 * into the host's bytes and asks the library; a sort first orders by the
 * first eight bytes of each sort key (a cut key is the beginning of the whole
 * one, so it never contradicts the order) and compares texts only where those
 * tie.
 */
#include "postgres.h"

#include "fmgr.h"
#include "port/pg_bswap.h"
#include "utils/sortsupport.h"

#include "server_text.h"
#include "tervik.h"

/* A word is copied on the stack: comparing two allocates nothing. */
#define INLINE_BYTES 256

typedef struct {
    char* bytes;
    char inline_bytes[INLINE_BYTES];
} TerminatedCopy;

static const char* terminated_copy(TerminatedCopy* copy, const ServerText* input)
{
    copy->bytes = input->length < INLINE_BYTES ? copy->inline_bytes : palloc(input->length + 1);
    memcpy(copy->bytes, input->data, input->length);
    copy->bytes[input->length] = 0;
    return copy->bytes;
}

static void terminated_copy_release(TerminatedCopy* copy)
{
    if (copy->bytes != copy->inline_bytes) pfree(copy->bytes);
}

/* The host's order of two texts of the host's bytes, as zero-terminated
   strings: counted ones, in word sort, are in no order at all. */
static int compare_host_bytes(const ServerText* a, const ServerText* b)
{
    TerminatedCopy a_copy, b_copy;
    const int order = tervik_compare_string(0, terminated_copy(&a_copy, a), TERVIK_TERMINATED,
                                            terminated_copy(&b_copy, b), TERVIK_TERMINATED);
    terminated_copy_release(&a_copy);
    terminated_copy_release(&b_copy);
    return order;
}

/* -1, 0 or 1 as a sorts before, with or after b. */
static int compare_texts(const text* a, const text* b)
{
    ServerText a_input = server_text(a);
    ServerText b_input = server_text(b);
    const int order = a_input.host_bytes ? compare_host_bytes(&a_input, &b_input)
                                         : tervik_utf8_compare(0, a_input.data, a_input.length, b_input.data, b_input.length);
    if (order == 0) report_no_memory(a_input.length > b_input.length ? a_input.length : b_input.length);
    server_text_release(&a_input, a);
    server_text_release(&b_input, b);
    return order - TERVIK_EQUAL;
}

static int compare_arguments(FunctionCallInfo fcinfo)
{
    text* a = PG_GETARG_TEXT_PP(0);
    text* b = PG_GETARG_TEXT_PP(1);
    const int order = compare_texts(a, b);
    PG_FREE_IF_COPY(a, 0);
    PG_FREE_IF_COPY(b, 1);
    return order;
}

PG_FUNCTION_INFO_V1(tervik_cmp);
Datum tervik_cmp(PG_FUNCTION_ARGS) { PG_RETURN_INT32(compare_arguments(fcinfo)); }

PG_FUNCTION_INFO_V1(tervik_lt);
Datum tervik_lt(PG_FUNCTION_ARGS) { PG_RETURN_BOOL(compare_arguments(fcinfo) < 0); }

PG_FUNCTION_INFO_V1(tervik_le);
Datum tervik_le(PG_FUNCTION_ARGS) { PG_RETURN_BOOL(compare_arguments(fcinfo) <= 0); }

PG_FUNCTION_INFO_V1(tervik_eq);
Datum tervik_eq(PG_FUNCTION_ARGS) { PG_RETURN_BOOL(compare_arguments(fcinfo) == 0); }

PG_FUNCTION_INFO_V1(tervik_ge);
Datum tervik_ge(PG_FUNCTION_ARGS) { PG_RETURN_BOOL(compare_arguments(fcinfo) >= 0); }

PG_FUNCTION_INFO_V1(tervik_gt);
Datum tervik_gt(PG_FUNCTION_ARGS) { PG_RETURN_BOOL(compare_arguments(fcinfo) > 0); }

static int compare_datums(Datum a, Datum b, SortSupport ssup)
{
    (void)ssup;
    text* a_text = DatumGetTextPP(a);
    text* b_text = DatumGetTextPP(b);
    const int order = compare_texts(a_text, b_text);
    if ((Pointer)a_text != DatumGetPointer(a)) pfree(a_text);
    if ((Pointer)b_text != DatumGetPointer(b)) pfree(b_text);
    return order;
}

/* The first eight bytes of the sort key as an unsigned number, a shorter key
   padded with zero bytes: where two of these differ, their order is the
   texts' order. */
static Datum abbreviated_key(Datum original, SortSupport ssup)
{
    (void)ssup;
    text* value = DatumGetTextPP(original);
    ServerText input = server_text(value);
    unsigned char key[sizeof(Datum)];
    const size_t size = input.host_bytes ? tervik_sort_key(0, input.data, input.length, key, sizeof key)
                                         : tervik_utf8_sort_key(0, input.data, input.length, key, sizeof key);
    if (size == 0 && !input.host_bytes) report_no_memory(input.length);
    if (size < sizeof key) memset(key + size, 0, sizeof key - size);
    server_text_release(&input, value);
    if ((Pointer)value != DatumGetPointer(original)) pfree(value);
    Datum abbreviated;
    memcpy(&abbreviated, key, sizeof abbreviated);
    return DatumBigEndianToNative(abbreviated);
}

/* A key costs one pass over its text, and where keys tie the sort compares
   the texts as it would without them; the sort keeps them whatever its
   data. */
static bool never_abort(int count, SortSupport ssup)
{
    (void)count;
    (void)ssup;
    return false;
}

PG_FUNCTION_INFO_V1(tervik_sortsupport);
Datum tervik_sortsupport(PG_FUNCTION_ARGS)
{
    SortSupport ssup = (SortSupport)PG_GETARG_POINTER(0);
    ssup->comparator = compare_datums;
    if (ssup->abbreviate) {
        ssup->abbrev_converter = abbreviated_key;
        ssup->abbrev_abort = never_abort;
        ssup->abbrev_full_comparator = compare_datums;
        ssup->comparator = ssup_datum_unsigned_cmp;
    }
    PG_RETURN_VOID();
}
