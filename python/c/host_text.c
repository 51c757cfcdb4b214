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

/* The unit that stands for a character on its way to the code page: itself,
   or for a character beyond U+FFFF, which has no byte, a unit that has none
   either. */
static tervik_wchar unit_of(Py_UCS4 character)
{
    return character <= 0xFFFF ? (tervik_wchar)character : 0xFFFF;
}

/* A str of one or four bytes a character, through UTF-16 a block at a time. */
static int narrow_by_blocks(int kind, const void* data, Py_ssize_t start, Py_ssize_t end, char* target,
                            char default_byte)
{
    tervik_wchar units[UNIT_BLOCK];
    int used = 0;
    while (start < end) {
        const Py_ssize_t count = end - start < UNIT_BLOCK ? end - start : UNIT_BLOCK;
        for (Py_ssize_t i = 0; i < count; i++) units[i] = unit_of(PyUnicode_READ(kind, data, start + i));
        used |= narrow(units, (size_t)count, target, default_byte);
        start += count;
        target += count;
    }
    return used;
}

static int narrow_str(PyObject* str, Py_ssize_t start, Py_ssize_t end, char* target, char default_byte)
{
    const int kind = PyUnicode_KIND(str);
    const void* data = PyUnicode_DATA(str);
    /* Two bytes a character is UTF-16 already, and one with no surrogate
       pair: each character is one unit. */
    if (kind == PyUnicode_2BYTE_KIND)
        return narrow((const Py_UCS2*)data + start, (size_t)(end - start), target, default_byte);
    /* The module's bytes of U+0000..U+007F are those same values. */
    if (PyUnicode_IS_ASCII(str)) {
        memcpy(target, (const char*)data + start, (size_t)(end - start));
        return 0;
    }
    return narrow_by_blocks(kind, data, start, end, target, default_byte);
}

int str_to_host(PyObject* str, Py_ssize_t start, Py_ssize_t end, char* target, char default_byte)
{
    int used;
    if (end - start < LONG_TEXT) return narrow_str(str, start, end, target, default_byte);
    /* A str cannot change, so its characters may be read without the GIL. */
    PyThreadState* state = PyEval_SaveThread();
    used = narrow_str(str, start, end, target, default_byte);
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

static PyObject* map_str(PyObject* str, size_t (*map)(char*, size_t))
{
    HostText text;
    if (host_text_init(&text, str, "", 1) < 0) return NULL;
    map((char*)text.bytes, (size_t)text.length);
    PyObject* mapped = host_to_str(text.bytes, text.length);
    host_text_release(&text);
    return mapped;
}

PyObject* str_upper(PyObject* str) { return map_str(str, tervik_char_upper_buff); }

PyObject* str_lower(PyObject* str) { return map_str(str, tervik_char_lower_buff); }
