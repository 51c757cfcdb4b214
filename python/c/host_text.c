#include "host_text.h"

#include <string.h>

#include "tervik.h"

/* A str of one byte a character is widened to UTF-16 this many units at a
   time on its way to the code page. */
#define UNIT_BLOCK 1024

/* Room for `length` bytes and a zero byte, on the stack when they fit. */
static char* room(HostText* text, Py_ssize_t length)
{
    if (length < HOST_TEXT_INLINE) return text->inline_bytes;
    text->heap = PyMem_Malloc((size_t)length + 1);
    if (!text->heap) PyErr_NoMemory();
    return text->heap;
}

static int from_str(HostText* text, PyObject* str)
{
#if PY_VERSION_HEX < 0x030C0000
    if (PyUnicode_READY(str) < 0) return -1;
#endif
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    char* bytes = room(text, length);
    if (!bytes || str_to_host(str, 0, length, bytes, '?') < 0) return -1;
    bytes[length] = 0;
    text->bytes = bytes;
    text->length = length;
    return 0;
}

int host_text_init(HostText* text, PyObject* object, const char* function, int position)
{
    text->heap = NULL;
    text->view.obj = NULL;
    if (PyBytes_Check(object)) {
        text->bytes = PyBytes_AS_STRING(object);
        text->length = PyBytes_GET_SIZE(object);
        return 0;
    }
    if (PyUnicode_Check(object)) {
        if (from_str(text, object) == 0) return 0;
        PyMem_Free(text->heap);
        return -1;
    }
    if (PyObject_CheckBuffer(object)) {
        if (PyObject_GetBuffer(object, &text->view, PyBUF_SIMPLE) < 0) return -1;
        text->bytes = text->view.buf;
        text->length = text->view.len;
        return 0;
    }
    PyErr_Format(PyExc_TypeError, "%s() argument %d must be str or bytes-like object, not %.100s", function, position,
                 Py_TYPE(object)->tp_name);
    return -1;
}

void host_text_release(HostText* text)
{
    if (text->view.obj) PyBuffer_Release(&text->view);
    PyMem_Free(text->heap);
}

int host_text_terminate(HostText* text)
{
    if (!text->view.obj || memchr(text->bytes, 0, (size_t)text->length)) return 0;
    char* bytes = room(text, text->length);
    if (!bytes) return -1;
    memcpy(bytes, text->bytes, (size_t)text->length);
    bytes[text->length] = 0;
    text->bytes = bytes;
    return 0;
}

static int narrow(const tervik_wchar* units, size_t count, char* target, char default_byte)
{
    int used = 0;
    tervik_wide_char_to_multi_byte(TERVIK_CODE_PAGE, units, count, target, count, &default_byte, &used);
    return used != 0;
}

int has_byte(Py_UCS4 character)
{
    char byte;
    return character <= 0xFFFF && !narrow(&(tervik_wchar){(tervik_wchar)character}, 1, &byte, '?');
}

/* A str of one byte a character, through UTF-16 a block at a time. */
static int narrow_latin1(const Py_UCS1* characters, Py_ssize_t count, char* target, char default_byte)
{
    tervik_wchar units[UNIT_BLOCK];
    int used = 0;
    for (Py_ssize_t done = 0; done < count; done += UNIT_BLOCK) {
        const Py_ssize_t block = count - done < UNIT_BLOCK ? count - done : UNIT_BLOCK;
        for (Py_ssize_t i = 0; i < block; i++) units[i] = characters[done + i];
        used |= narrow(units, (size_t)block, target + done, default_byte);
    }
    return used;
}

/* A str of one or two bytes a character: each character is one UTF-16
   unit, and the module's bytes of U+0000..U+007F are those same values. */
static int narrow_units(PyObject* str, Py_ssize_t start, Py_ssize_t end, char* target, char default_byte)
{
    const void* data = PyUnicode_DATA(str);
    if (PyUnicode_KIND(str) == PyUnicode_2BYTE_KIND)
        return narrow((const Py_UCS2*)data + start, (size_t)(end - start), target, default_byte);
    if (PyUnicode_IS_ASCII(str)) {
        memcpy(target, (const char*)data + start, (size_t)(end - start));
        return 0;
    }
    return narrow_latin1((const Py_UCS1*)data + start, end - start, target, default_byte);
}

/* The UTF-8 of characters start..end-1.  A lone surrogate has none: it is
   one character without a byte, which "replace" makes '?' (and *replaced
   says so). */
static PyObject* utf8_of(PyObject* str, Py_ssize_t start, Py_ssize_t end, int* replaced)
{
    PyObject* part = PyUnicode_Substring(str, start, end);
    if (!part) return NULL;
    PyObject* utf8 = PyUnicode_AsUTF8String(part);
    if (!utf8 && PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) {
        PyErr_Clear();
        *replaced = 1;
        utf8 = PyUnicode_AsEncodedString(part, "utf-8", "replace");
    }
    Py_DECREF(part);
    return utf8;
}

typedef struct {
    const char* text;
    size_t length;
    char* host;
    size_t capacity;
} Crossing;

/* The library's crossing; 1 when a character had no byte. */
static int cross(Crossing* c)
{
    if (tervik_utf8_to_host_strict(c->text, c->length, c->host, c->capacity, NULL) != TERVIK_INVALID) return 0;
    tervik_utf8_to_host(c->text, c->length, c->host, c->capacity);
    return 1;
}

/* The crossing writes '?' for a character without a byte: where the
   character was not '?' itself, that is the caller's default byte. */
static void put_default(PyObject* str, Py_ssize_t start, char* target, Py_ssize_t count, char default_byte)
{
    for (Py_ssize_t i = 0; i < count; i++)
        if (target[i] == '?' && PyUnicode_READ_CHAR(str, start + i) != '?') target[i] = default_byte;
}

/* A str with a character beyond U+FFFF goes through UTF-8 and the
   library's crossing, which writes one byte a character. */
static int narrow_as_utf8(PyObject* str, Py_ssize_t start, Py_ssize_t end, char* target, char default_byte)
{
    int used = 0;
    PyObject* utf8 = utf8_of(str, start, end, &used);
    if (!utf8) return -1;
    const Py_ssize_t count = end - start;
    /* The crossing always stores a zero byte after the text. */
    Crossing c = {PyBytes_AS_STRING(utf8), (size_t)PyBytes_GET_SIZE(utf8), PyMem_Malloc((size_t)count + 1),
                  (size_t)count + 1};
    if (!c.host) {
        Py_DECREF(utf8);
        PyErr_NoMemory();
        return -1;
    }
    if (count < LONG_TEXT) {
        used |= cross(&c);
    } else {
        PyThreadState* state = PyEval_SaveThread();
        used |= cross(&c);
        PyEval_RestoreThread(state);
    }
    memcpy(target, c.host, (size_t)count);
    if (used && default_byte != '?') put_default(str, start, target, count, default_byte);
    PyMem_Free(c.host);
    Py_DECREF(utf8);
    return used;
}

int str_to_host(PyObject* str, Py_ssize_t start, Py_ssize_t end, char* target, char default_byte)
{
    int used;
    if (PyUnicode_KIND(str) == PyUnicode_4BYTE_KIND) return narrow_as_utf8(str, start, end, target, default_byte);
    if (end - start < LONG_TEXT) return narrow_units(str, start, end, target, default_byte);
    /* A str cannot change, so its characters may be read without the GIL. */
    PyThreadState* state = PyEval_SaveThread();
    used = narrow_units(str, start, end, target, default_byte);
    PyEval_RestoreThread(state);
    return used;
}

/* Whether any of the units is beyond U+00FF, looked at a block at a time so
   that the loop over a block needs no branch. */
static int beyond_latin1(const Py_UCS2* units, Py_ssize_t length)
{
    Py_ssize_t i = 0;
    for (; i + 64 <= length; i += 64) {
        Py_UCS2 high = 0;
        for (int k = 0; k < 64; k++) high |= units[i + k];
        if (high > 0xFF) return 1;
    }
    for (; i < length; i++)
        if (units[i] > 0xFF) return 1;
    return 0;
}

static int widen(const char* bytes, Py_ssize_t length, Py_UCS2* units)
{
    tervik_multi_byte_to_wide_char(TERVIK_CODE_PAGE, bytes, (size_t)length, units, (size_t)length);
    return beyond_latin1(units, length);
}

PyObject* host_to_str(const char* bytes, Py_ssize_t length)
{
    if (length == 0) return PyUnicode_New(0, 0);
    /* The new str is no one else's yet: it is filled without the GIL. */
    PyObject* wide = PyUnicode_New(length, 0xFFFF);
    if (!wide) return NULL;
    Py_UCS2* units = PyUnicode_2BYTE_DATA(wide);
    int beyond;
    if (length < LONG_TEXT) {
        beyond = widen(bytes, length, units);
    } else {
        PyThreadState* state = PyEval_SaveThread();
        beyond = widen(bytes, length, units);
        PyEval_RestoreThread(state);
    }
    if (beyond) return wide;
    /* A str is held in the narrowest form its characters allow. */
    PyObject* narrowed = PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, units, length);
    Py_DECREF(wide);
    return narrowed;
}

typedef size_t (*TextMap)(const char* text, size_t length, char* target, size_t capacity);

/* A case map of UTF-8 text never lengthens it by more than its
   TERVIK_UTF8_SIZE, and stores a zero byte after it. */
static PyObject* map_str(PyObject* str, TextMap map)
{
    int replaced = 0;
    PyObject* utf8 = utf8_of(str, 0, PyUnicode_GET_LENGTH(str), &replaced);
    if (!utf8) return NULL;
    const size_t length = (size_t)PyBytes_GET_SIZE(utf8), capacity = TERVIK_UTF8_SIZE(length) + 1;
    char* mapped = PyMem_Malloc(capacity);
    PyObject* result = NULL;
    if (mapped && length < LONG_TEXT) {
        result = PyUnicode_DecodeUTF8(mapped, (Py_ssize_t)map(PyBytes_AS_STRING(utf8), length, mapped, capacity), NULL);
    } else if (mapped) {
        PyThreadState* state = PyEval_SaveThread();
        const size_t size = map(PyBytes_AS_STRING(utf8), length, mapped, capacity);
        PyEval_RestoreThread(state);
        result = PyUnicode_DecodeUTF8(mapped, (Py_ssize_t)size, NULL);
    } else {
        PyErr_NoMemory();
    }
    PyMem_Free(mapped);
    Py_DECREF(utf8);
    return result;
}

PyObject* str_upper(PyObject* str) { return map_str(str, tervik_utf8_upper); }

PyObject* str_lower(PyObject* str) { return map_str(str, tervik_utf8_lower); }
