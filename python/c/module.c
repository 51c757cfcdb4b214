/* tervik._tervik: the answers of tervik.dll for Python, from libtervik's
   sources compiled into the extension.  bytes are the host's bytes; a str
   crosses into code page 1257 as the library's Unicode functions take it
   (host_text.h).  The module keeps no state: every answer comes from the
   library's constant tables, so it may be loaded in any interpreter and
   called from any thread. */
#include "host_text.h" /* Python.h, which comes before any other header */

#include <string.h>

#include "tervik.h"

/* ---- Comparison and sort keys ----
   Both take the order of zero-terminated strings, the one order in which
   every sort agrees (counted strings in word sort are not transitively
   ordered): a text ends at its first zero byte, as the host's strings do. */

/* The flag a keyword names, or 0. */
static unsigned long flag_named(PyObject* name)
{
    if (PyUnicode_CompareWithASCIIString(name, "ignore_case") == 0) return TERVIK_IGNORECASE;
    if (PyUnicode_CompareWithASCIIString(name, "string_sort") == 0) return TERVIK_STRINGSORT;
    return 0;
}

/* The arguments of a fast call: `positional` texts, then the keyword-only
   flags.  A sort key is a call per item of a sort, where building a tuple
   and a dict of its arguments would cost as much as the key itself. */
static int order_arguments(PyObject* const* args, Py_ssize_t count, PyObject* names, Py_ssize_t positional,
                           const char* function, unsigned long* flags)
{
    if (count != positional) {
        PyErr_Format(PyExc_TypeError, "%s() takes %zd positional argument%s but %zd %s given", function, positional,
                     positional == 1 ? "" : "s", count, count == 1 ? "was" : "were");
        return -1;
    }
    *flags = 0;
    for (Py_ssize_t i = 0; names && i < PyTuple_GET_SIZE(names); i++) {
        PyObject* name = PyTuple_GET_ITEM(names, i);
        const unsigned long flag = flag_named(name);
        const int truth = flag ? PyObject_IsTrue(args[count + i]) : -1;
        if (!flag) PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", function, name);
        if (truth < 0) return -1;
        *flags = truth ? *flags | flag : *flags & ~flag;
    }
    return 0;
}

static PyObject* compare(PyObject* module, PyObject* const* args, Py_ssize_t count, PyObject* names)
{
    unsigned long flags;
    (void)module;
    if (order_arguments(args, PyVectorcall_NARGS(count), names, 2, "compare", &flags) < 0) return NULL;
    PyObject *first = args[0], *second = args[1];
    HostText a, b;
    if (host_text_init(&a, first, "compare", 1) < 0) return NULL;
    if (host_text_init(&b, second, "compare", 2) < 0) {
        host_text_release(&a);
        return NULL;
    }
    if (host_text_terminate(&a) < 0 || host_text_terminate(&b) < 0) {
        host_text_release(&a);
        host_text_release(&b);
        return NULL;
    }
    int result;
    if (a.length + b.length < LONG_TEXT) {
        result = tervik_compare_string(flags, a.bytes, TERVIK_TERMINATED, b.bytes, TERVIK_TERMINATED);
    } else {
        PyThreadState* state = PyEval_SaveThread();
        result = tervik_compare_string(flags, a.bytes, TERVIK_TERMINATED, b.bytes, TERVIK_TERMINATED);
        PyEval_RestoreThread(state);
    }
    host_text_release(&a);
    host_text_release(&b);
    return PyLong_FromLong(result - TERVIK_EQUAL);
}

/* A short key is made on the stack and copied into its bytes object; a long
   one is made in a bytes object of the most it can need, without the GIL,
   and the object is then cut to the key's size. */
static PyObject* key_of(unsigned long flags, const HostText* text)
{
    const size_t capacity = TERVIK_SORT_KEY_SIZE(text->length);
    if (text->length < LONG_TEXT) {
        unsigned char key[TERVIK_SORT_KEY_SIZE(LONG_TEXT)];
        const size_t size = tervik_sort_key(flags, text->bytes, (size_t)text->length, key, capacity);
        return PyBytes_FromStringAndSize((const char*)key, (Py_ssize_t)size);
    }
    PyObject* key = PyBytes_FromStringAndSize(NULL, (Py_ssize_t)capacity);
    if (!key) return NULL;
    size_t size;
    PyThreadState* state = PyEval_SaveThread();
    size = tervik_sort_key(flags, text->bytes, (size_t)text->length, (unsigned char*)PyBytes_AS_STRING(key), capacity);
    PyEval_RestoreThread(state);
    if (_PyBytes_Resize(&key, (Py_ssize_t)size) < 0) return NULL;
    return key;
}

static PyObject* sort_key(PyObject* module, PyObject* const* args, Py_ssize_t count, PyObject* names)
{
    unsigned long flags;
    HostText text;
    (void)module;
    if (order_arguments(args, PyVectorcall_NARGS(count), names, 1, "sort_key", &flags) < 0 ||
        host_text_init(&text, args[0], "sort_key", 1) < 0)
        return NULL;
    PyObject* key = key_of(flags, &text);
    host_text_release(&text);
    return key;
}

/* ---- Case maps and OEM translation ---- */

typedef void (*ByteMap)(const char* source, char* target, size_t length);

static void upper_bytes(const char* source, char* target, size_t length)
{
    memcpy(target, source, length);
    tervik_char_upper_buff(target, length);
}

static void lower_bytes(const char* source, char* target, size_t length)
{
    memcpy(target, source, length);
    tervik_char_lower_buff(target, length);
}

static void to_oem_bytes(const char* source, char* target, size_t length)
{
    tervik_char_to_oem_buff(source, target, length);
}

static void from_oem_bytes(const char* source, char* target, size_t length)
{
    tervik_oem_to_char_buff(source, target, length);
}

/* A new bytes object of the mapped bytes of `object`.  It is made empty and
   then filled: from one byte, PyBytes_FromStringAndSize would give the
   interpreter's shared object for that byte. */
static PyObject* map_bytes(PyObject* object, const char* function, ByteMap map)
{
    HostText text;
    if (host_text_init(&text, object, function, 1) < 0) return NULL;
    PyObject* mapped = PyBytes_FromStringAndSize(NULL, text.length);
    if (mapped && text.length < LONG_TEXT) {
        map(text.bytes, PyBytes_AS_STRING(mapped), (size_t)text.length);
    } else if (mapped) {
        PyThreadState* state = PyEval_SaveThread();
        map(text.bytes, PyBytes_AS_STRING(mapped), (size_t)text.length);
        PyEval_RestoreThread(state);
    }
    host_text_release(&text);
    return mapped;
}

static PyObject* one_argument(PyObject* args, PyObject* kwargs, const char* format)
{
    static char* keywords[] = {"", NULL};
    PyObject* object;
    return PyArg_ParseTupleAndKeywords(args, kwargs, format, keywords, &object) ? object : NULL;
}

static PyObject* upper(PyObject* module, PyObject* args, PyObject* kwargs)
{
    PyObject* text = one_argument(args, kwargs, "O:upper");
    (void)module;
    if (!text) return NULL;
    return PyUnicode_Check(text) ? str_upper(text) : map_bytes(text, "upper", upper_bytes);
}

static PyObject* lower(PyObject* module, PyObject* args, PyObject* kwargs)
{
    PyObject* text = one_argument(args, kwargs, "O:lower");
    (void)module;
    if (!text) return NULL;
    return PyUnicode_Check(text) ? str_lower(text) : map_bytes(text, "lower", lower_bytes);
}

static PyObject* to_oem(PyObject* module, PyObject* args, PyObject* kwargs)
{
    PyObject* text = one_argument(args, kwargs, "O:to_oem");
    (void)module;
    return text ? map_bytes(text, "to_oem", to_oem_bytes) : NULL;
}

static PyObject* from_oem(PyObject* module, PyObject* args, PyObject* kwargs)
{
    PyObject* data = one_argument(args, kwargs, "O:from_oem");
    (void)module;
    if (!data) return NULL;
    if (PyUnicode_Check(data)) {
        PyErr_SetString(PyExc_TypeError, "from_oem() argument must be bytes-like object, not str "
                                         "(an OEM text has no Unicode form)");
        return NULL;
    }
    return map_bytes(data, "from_oem", from_oem_bytes);
}

/* ---- Letter classes ---- */

static int byte_of_int(PyObject* object, const char* function, int* byte)
{
    PyObject* index = PyNumber_Index(object);
    if (!index) return -1;
    int overflow;
    const long value = PyLong_AsLongAndOverflow(index, &overflow);
    if (!overflow && value >= 0 && value <= 255) {
        Py_DECREF(index);
        *byte = (int)value;
        return 0;
    }
    if (!PyErr_Occurred()) PyErr_Format(PyExc_ValueError, "%s() takes a byte 0..255, not %R", function, index);
    Py_DECREF(index);
    return -1;
}

static int byte_of_text(PyObject* object, const char* function, int* byte)
{
    const int is_str = PyUnicode_Check(object);
    HostText text;
    if (host_text_init(&text, object, function, 1) < 0) return -1;
    const Py_ssize_t length = text.length;
    if (length == 1) *byte = (unsigned char)text.bytes[0];
    host_text_release(&text);
    if (length == 1) return 0;
    if (is_str)
        PyErr_Format(PyExc_ValueError, "%s() takes one character, not %zd characters", function, length);
    else
        PyErr_Format(PyExc_ValueError, "%s() takes one byte, not %zd bytes", function, length);
    return -1;
}

/* The byte of a class test's argument: an int 0..255 (or any object with
   __index__), one character of a str, or a bytes-like object of one byte. */
static int class_byte(PyObject* object, const char* function, int* byte)
{
    if (PyUnicode_Check(object) || PyObject_CheckBuffer(object)) return byte_of_text(object, function, byte);
    if (PyIndex_Check(object)) return byte_of_int(object, function, byte);
    PyErr_Format(PyExc_TypeError, "%s() argument must be int, str or bytes-like object, not %.100s", function,
                 Py_TYPE(object)->tp_name);
    return -1;
}

static PyObject* test_class(PyObject* args, PyObject* kwargs, const char* format, const char* function,
                            int (*test)(int))
{
    PyObject* object = one_argument(args, kwargs, format);
    int byte;
    if (!object || class_byte(object, function, &byte) < 0) return NULL;
    return PyBool_FromLong(test(byte) != 0);
}

static PyObject* is_alpha(PyObject* module, PyObject* args, PyObject* kwargs)
{
    (void)module;
    return test_class(args, kwargs, "O:is_alpha", "is_alpha", tervik_is_char_alpha);
}

static PyObject* is_upper(PyObject* module, PyObject* args, PyObject* kwargs)
{
    (void)module;
    return test_class(args, kwargs, "O:is_upper", "is_upper", tervik_is_char_upper);
}

static PyObject* is_lower(PyObject* module, PyObject* args, PyObject* kwargs)
{
    (void)module;
    return test_class(args, kwargs, "O:is_lower", "is_lower", tervik_is_char_lower);
}

/* ---- Code page 1257 ---- */

#define CODEC   "tervik-1257"
#define NO_BYTE "character has no byte in code page 1257"
/* Characters are looked for a block at a time: a block converts whole, and
   only one that needed a default is looked at character by character. */
#define SCAN_BLOCK 256

/* The first character from `from` on that has no byte; the length if none. */
static Py_ssize_t next_without_byte(PyObject* str, Py_ssize_t from)
{
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    char scratch[SCAN_BLOCK];
    while (from < length) {
        const Py_ssize_t end = length - from < SCAN_BLOCK ? length : from + SCAN_BLOCK;
        const int used = str_to_host(str, from, end, scratch, '?');
        if (used < 0) return -1;
        for (; used && from < end; from++)
            if (!has_byte(PyUnicode_READ_CHAR(str, from))) return from;
        from = end;
    }
    return length;
}

/* The end of the run of characters without a byte that starts at `start`,
   as Python's own codecs report one. */
static Py_ssize_t run_end(PyObject* str, Py_ssize_t start)
{
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    Py_ssize_t end = start + 1;
    while (end < length && !has_byte(PyUnicode_READ_CHAR(str, end))) end++;
    return end;
}

static PyObject* encode_error(PyObject* str, Py_ssize_t start, Py_ssize_t end)
{
    return PyObject_CallFunction(PyExc_UnicodeEncodeError, "sOnns", CODEC, str, start, end, NO_BYTE);
}

static PyObject* raise_encode_error(PyObject* str, Py_ssize_t start)
{
    PyObject* error = encode_error(str, start, run_end(str, start));
    if (error) {
        PyErr_SetObject(PyExc_UnicodeEncodeError, error);
        Py_DECREF(error);
    }
    return NULL;
}

/* Appends `count` bytes' room to *out, which holds *filled; returns where
   they go. */
static char* grow(PyObject** out, Py_ssize_t* filled, Py_ssize_t count)
{
    const Py_ssize_t size = PyBytes_GET_SIZE(*out);
    if (*filled + count > size && _PyBytes_Resize(out, (*filled + count) * 2) < 0) return NULL;
    char* at = PyBytes_AS_STRING(*out) + *filled;
    *filled += count;
    return at;
}

/* The handler's replacement, appended: bytes as they are, a str of
   characters that have bytes converted, anything else refused. */
static int append_replacement(PyObject** out, Py_ssize_t* filled, PyObject* replacement, PyObject* error)
{
    if (PyBytes_Check(replacement)) {
        char* at = grow(out, filled, PyBytes_GET_SIZE(replacement));
        if (at) memcpy(at, PyBytes_AS_STRING(replacement), (size_t)PyBytes_GET_SIZE(replacement));
        return at ? 0 : -1;
    }
    const Py_ssize_t length = PyUnicode_GET_LENGTH(replacement);
    const Py_ssize_t without = next_without_byte(replacement, 0);
    if (without < 0) return -1;
    if (without != length) {
        PyErr_SetObject(PyExc_UnicodeEncodeError, error);
        return -1;
    }
    char* at = grow(out, filled, length);
    return at ? str_to_host(replacement, 0, length, at, '?') : -1;
}

/* The handler's answer (replacement, position): appends the replacement
   and returns the position to go on from, or -1 with an exception set. */
static Py_ssize_t take_answer(PyObject* answer, PyObject* error, Py_ssize_t length, PyObject** out,
                              Py_ssize_t* filled)
{
    PyObject* replacement;
    Py_ssize_t position;
    if (!PyTuple_Check(answer) || PyTuple_GET_SIZE(answer) != 2 || !PyArg_ParseTuple(answer, "On", &replacement, &position) ||
        !(PyUnicode_Check(replacement) || PyBytes_Check(replacement))) {
        PyErr_SetString(PyExc_TypeError, "encoding error handler must return (str/bytes, int) tuple");
        return -1;
    }
    if (append_replacement(out, filled, replacement, error) < 0) return -1;
    if (position < 0) position += length;
    if (position < 0 || position > length) {
        PyErr_Format(PyExc_IndexError, "position %zd from error handler out of bounds", position);
        return -1;
    }
    return position;
}

/* One call of the error handler for the characters start..end-1. */
static Py_ssize_t handle(PyObject* handler, PyObject* str, Py_ssize_t start, Py_ssize_t end, PyObject** out,
                         Py_ssize_t* filled)
{
    PyObject* error = encode_error(str, start, end);
    if (!error) return -1;
    PyObject* answer = PyObject_CallOneArg(handler, error);
    const Py_ssize_t position = answer ? take_answer(answer, error, PyUnicode_GET_LENGTH(str), out, filled) : -1;
    Py_XDECREF(answer);
    Py_DECREF(error);
    return position;
}

/* Encoding under any registered error handler: the characters that have
   bytes are converted a run at a time, each run without is the handler's. */
static PyObject* encode_by_handler(PyObject* str, const char* errors)
{
    PyObject* handler = PyCodec_LookupError(errors);
    if (!handler) return NULL;
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    PyObject* out = PyBytes_FromStringAndSize(NULL, length);
    Py_ssize_t filled = 0, position = 0;
    while (out && position < length) {
        const Py_ssize_t start = next_without_byte(str, position);
        char* at = start < 0 ? NULL : grow(&out, &filled, start - position);
        if (!at || str_to_host(str, position, start, at, '?') < 0) break;
        position = start == length ? length : handle(handler, str, start, run_end(str, start), &out, &filled);
        if (position < 0) break;
    }
    Py_DECREF(handler);
    if (out && position == length && _PyBytes_Resize(&out, filled) == 0) return out;
    Py_XDECREF(out);
    return NULL;
}

/* The default byte argument: None for '?', or one byte.  Returns 0 and
   stores the byte, or -1 with an exception set. */
static int default_byte(PyObject* object, char* byte)
{
    *byte = '?';
    if (object == Py_None) return 0;
    Py_buffer view;
    if (PyUnicode_Check(object) || PyObject_GetBuffer(object, &view, PyBUF_SIMPLE) < 0) {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "encode() argument 'default' must be bytes-like object of one byte, not %.100s",
                     Py_TYPE(object)->tp_name);
        return -1;
    }
    const Py_ssize_t length = view.len;
    if (length == 1) *byte = *(const char*)view.buf;
    PyBuffer_Release(&view);
    if (length == 1) return 0;
    PyErr_Format(PyExc_ValueError, "encode() takes the default as one byte, not %zd bytes", length);
    return -1;
}

/* The error handler that encode's arguments name: errors, or strict's, or
   NULL for the host's own, which stores the default byte. */
static int handler_name(const char* errors, int strict, const char** name)
{
    if (strict && errors && strcmp(errors, "strict") != 0) {
        PyErr_Format(PyExc_ValueError, "encode() takes strict=True or errors='%.100s', not both", errors);
        return -1;
    }
    *name = strict ? "strict" : errors && strcmp(errors, "replace") != 0 ? errors
                                                                         : NULL;
    return 0;
}

static PyObject* encode(PyObject* module, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", "default", "strict", "errors", NULL};
    PyObject* str;
    PyObject* default_object = Py_None;
    int strict = 0;
    const char* errors = NULL;
    const char* handler;
    char byte;
    (void)module;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "U|O$pz:encode", keywords, &str, &default_object, &strict,
                                     &errors) ||
        handler_name(errors, strict, &handler) < 0 || default_byte(default_object, &byte) < 0)
        return NULL;
#if PY_VERSION_HEX < 0x030C0000
    if (PyUnicode_READY(str) < 0) return NULL;
#endif
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    PyObject* encoded = PyBytes_FromStringAndSize(NULL, length);
    if (!encoded) return NULL;
    const int used = str_to_host(str, 0, length, PyBytes_AS_STRING(encoded), byte);
    if (used == 0 || (used == 1 && !handler)) return encoded;
    Py_DECREF(encoded);
    if (used < 0) return NULL;
    if (strcmp(handler, "strict") != 0) return encode_by_handler(str, handler);
    const Py_ssize_t start = next_without_byte(str, 0);
    return start < 0 ? NULL : raise_encode_error(str, start);
}

static PyObject* decode(PyObject* module, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", "errors", NULL};
    Py_buffer view;
    const char* errors = NULL;
    (void)module;
    /* errors is taken as a codec takes it; no byte of the code page fails. */
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "y*|z:decode", keywords, &view, &errors)) return NULL;
    PyObject* decoded = host_to_str(view.buf, view.len);
    PyBuffer_Release(&view);
    return decoded;
}

/* ---- Locale ---- */

static PyObject* locale_info(PyObject* module, PyObject* args, PyObject* kwargs)
{
    PyObject* object = one_argument(args, kwargs, "O:locale_info");
    (void)module;
    if (!object) return NULL;
    if (!PyIndex_Check(object))
        return PyErr_Format(PyExc_TypeError, "locale_info() argument must be int, not %.100s",
                            Py_TYPE(object)->tp_name);
    PyObject* index = PyNumber_Index(object);
    if (!index) return NULL;
    const unsigned long long type = PyLong_AsUnsignedLongLong(index);
    if (PyErr_Occurred() || type > 0xFFFFFFFFULL) {
        PyErr_Clear();
        PyErr_Format(PyExc_ValueError, "locale_info() takes an LCTYPE 0..0xFFFFFFFF, not %R", index);
        Py_DECREF(index);
        return NULL;
    }
    Py_DECREF(index);
    const size_t size = tervik_get_locale_info(TERVIK_LANGID, (unsigned long)type, NULL, 0);
    if (size == 0)
        return PyErr_Format(PyExc_ValueError, "locale_info(): the locale has no entry of type 0x%x", (unsigned)type);
    char entry[256];
    char* data = size <= sizeof entry ? entry : PyMem_Malloc(size);
    if (!data) return PyErr_NoMemory();
    tervik_get_locale_info(TERVIK_LANGID, (unsigned long)type, data, size);
    PyObject* text = host_to_str(data, (Py_ssize_t)size - 1); /* without its zero byte */
    if (data != entry) PyMem_Free(data);
    return text;
}

/* ---- The module ---- */

#define FLAGS_DOC "ignore_case folds case (NORM_IGNORECASE); string_sort weighs apostrophes and hyphens (SORT_STRINGSORT).\n"
#define TEXT_DOC  "bytes are the host's bytes; a str is converted to code page 1257 first.\n"
#define CLASS_DOC "c is a byte (an int 0..255), one character of a str or a bytes object of one byte.\n"

/* Most functions take their arguments as a tuple and a dict; the order's
   two are fast calls (order_arguments). */
#define FUNCTION(name, calls, doc)                           \
    {                                                        \
#name, (PyCFunction)(void (*)(void))name, calls, doc \
    }
#define TUPLE_CALL METH_VARARGS | METH_KEYWORDS
#define FAST_CALL  METH_FASTCALL | METH_KEYWORDS

static PyMethodDef methods[] = {
    FUNCTION(compare, FAST_CALL, "compare($module, a, b, /, *, ignore_case=False, string_sort=False)\n--\n\n"
                                 "CompareStringA of two zero-terminated strings: -1, 0 or 1 in the host's order.\n"
                                 "A text ends at its first zero byte.\n" FLAGS_DOC TEXT_DOC),
    FUNCTION(sort_key, FAST_CALL, "sort_key($module, text, /, *, ignore_case=False, string_sort=False)\n--\n\n"
                                  "A key whose bytewise order is compare()'s order: sorted(words, key=tervik.sort_key).\n" FLAGS_DOC TEXT_DOC),
    FUNCTION(upper, TUPLE_CALL, "upper($module, text, /)\n--\n\n"
                                "CharUpperBuffA over every byte, as bytes; a str comes back as a str.\n"),
    FUNCTION(lower, TUPLE_CALL, "lower($module, text, /)\n--\n\n"
                                "CharLowerBuffA over every byte, as bytes; a str comes back as a str.\n"),
    FUNCTION(to_oem, TUPLE_CALL, "to_oem($module, text, /)\n--\n\nCharToOemBuffA: the OEM bytes of an ANSI text.\n" TEXT_DOC),
    FUNCTION(from_oem, TUPLE_CALL, "from_oem($module, data, /)\n--\n\nOemToCharBuffA: the ANSI bytes of OEM bytes.\n"),
    FUNCTION(is_alpha, TUPLE_CALL, "is_alpha($module, c, /)\n--\n\nIsCharAlphaA: whether c is a letter.\n" CLASS_DOC),
    FUNCTION(is_upper, TUPLE_CALL, "is_upper($module, c, /)\n--\n\nIsCharUpperA: whether c is a capital.\n" CLASS_DOC),
    FUNCTION(is_lower, TUPLE_CALL, "is_lower($module, c, /)\n--\n\nIsCharLowerA: whether c is a small letter.\n" CLASS_DOC),
    FUNCTION(encode, TUPLE_CALL, "encode($module, text, /, default=None, *, strict=False, errors=None)\n--\n\n"
                                 "WideCharToMultiByte to code page 1257, one byte a character. A character without a byte\n"
                                 "becomes default (one byte; None: b'?'), or with errors goes to that codec error handler\n"
                                 "('strict', 'ignore', 'backslashreplace', ...); strict=True is errors='strict'.\n"),
    FUNCTION(decode, TUPLE_CALL, "decode($module, data, /, errors=None)\n--\n\n"
                                 "MultiByteToWideChar from code page 1257: every byte has its character, so no error\n"
                                 "handler is ever called.\n"),
    FUNCTION(locale_info, TUPLE_CALL, "locale_info($module, lctype, /)\n--\n\n"
                                      "GetLocaleInfoA's entry of an LCTYPE (e.g. 0x1004) for the locale 0x0427.\n"),
    {NULL, NULL, 0, NULL},
};

static int exec_module(PyObject* module)
{
    if (PyModule_AddIntConstant(module, "LANGID", (long)tervik_get_user_default_lang_id()) < 0 ||
        PyModule_AddIntConstant(module, "ANSI_CHARSET", (long)tervik_get_ansi_charset()) < 0 ||
        PyModule_AddIntConstant(module, "CODE_PAGE", TERVIK_CODE_PAGE) < 0 ||
        PyModule_AddStringConstant(module, "__version__", TERVIK_VERSION) < 0)
        return -1;
    return 0;
}

static PyModuleDef_Slot slots[] = {
    {Py_mod_exec, exec_module},
#ifdef Py_MOD_PER_INTERPRETER_GIL_SUPPORTED
    {Py_mod_multiple_interpreters, Py_MOD_PER_INTERPRETER_GIL_SUPPORTED},
#endif
#ifdef Py_MOD_GIL_NOT_USED
    {Py_mod_gil, Py_MOD_GIL_NOT_USED},
#endif
    {0, NULL},
};

static struct PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    .m_name = "tervik._tervik",
    .m_doc = "The answers of tervik.dll: the host's order, case, letters, OEM maps, code page 1257 and locale.",
    .m_size = 0,
    .m_methods = methods,
    .m_slots = slots,
};

PyMODINIT_FUNC PyInit__tervik(void) { return PyModuleDef_Init(&module_def); }
