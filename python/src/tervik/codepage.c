#include "codepage.h"

#include <string.h>

#include "functions.h"
#include "tervik.h"

/* Code points are turned into UTF-16 this many units at a time. */
#define UNIT_BLOCK 1024

Py_ssize_t utf16_length(PyObject* str)
{
#if PY_VERSION_HEX < 0x030C0000
    if (PyUnicode_READY(str) < 0) return -1;
#endif
    Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    if (PyUnicode_KIND(str) != PyUnicode_4BYTE_KIND) return length;
    const Py_UCS4* points = PyUnicode_4BYTE_DATA(str);
    Py_ssize_t pairs = 0;
    for (Py_ssize_t i = 0; i < length; i++) pairs += points[i] > 0xFFFF;
    return length + pairs;
}

static int narrow(const tervik_wchar* units, size_t count, char* target, const char* default_char)
{
    int used = 0;
    tervik_wide_char_to_multi_byte(TERVIK_CODE_PAGE, units, count, target, count, default_char, &used);
    return used != 0;
}

/* A str of one or four bytes a character: its UTF-16 form, a block at a
   time.  The block has room for one more unit, so a pair is never split. */
static int encode_by_blocks(PyObject* str, char* target, const char* default_char)
{
    const int kind = PyUnicode_KIND(str);
    const void* data = PyUnicode_DATA(str);
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    tervik_wchar units[UNIT_BLOCK + 1];
    size_t filled = 0;
    int used = 0;
    for (Py_ssize_t i = 0; i < length; i++) {
        Py_UCS4 point = PyUnicode_READ(kind, data, i);
        if (point > 0xFFFF) {
            point -= 0x10000;
            units[filled++] = (tervik_wchar)(0xD800 + (point >> 10));
            units[filled++] = (tervik_wchar)(0xDC00 + (point & 0x3FF));
        } else {
            units[filled++] = (tervik_wchar)point;
        }
        if (filled >= UNIT_BLOCK) {
            used |= narrow(units, filled, target, default_char);
            target += filled;
            filled = 0;
        }
    }
    return used | narrow(units, filled, target, default_char);
}

int encode_str(PyObject* str, char* target, const char* default_char)
{
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    /* Two bytes a character is UTF-16 already, surrogates included.  The
       module's bytes of U+0000..U+007F are those same values. */
    if (PyUnicode_KIND(str) == PyUnicode_2BYTE_KIND) return narrow(PyUnicode_2BYTE_DATA(str), (size_t)length, target, default_char);
    if (PyUnicode_IS_ASCII(str)) {
        memcpy(target, PyUnicode_1BYTE_DATA(str), (size_t)length);
        return 0;
    }
    return encode_by_blocks(str, target, default_char);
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

PyObject* decode_bytes(const char* bytes, Py_ssize_t length)
{
    if (length == 0) return PyUnicode_New(0, 0);
    PyObject* wide = PyUnicode_New(length, 0xFFFF);
    if (!wide) return NULL;
    Py_UCS2* units = PyUnicode_2BYTE_DATA(wide);
    tervik_multi_byte_to_wide_char(TERVIK_CODE_PAGE, bytes, (size_t)length, units, (size_t)length);
    if (beyond_latin1(units, length)) return wide;
    /* A str is held in the narrowest form its characters allow. */
    PyObject* narrowed = PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, units, length);
    Py_DECREF(wide);
    return narrowed;
}

/* The first character of `str` that has no byte, for the error of a strict
   encode: a unit has a byte exactly when the byte stored for it decodes
   back to it, since the code page table is one-to-one. */
static Py_ssize_t first_without_byte(PyObject* str, const char* encoded)
{
    const int kind = PyUnicode_KIND(str);
    const void* data = PyUnicode_DATA(str);
    Py_ssize_t unit = 0;
    for (Py_ssize_t i = 0; i < PyUnicode_GET_LENGTH(str); i++, unit++) {
        Py_UCS4 point = PyUnicode_READ(kind, data, i);
        tervik_wchar back;
        if (point > 0xFFFF) return i;
        tervik_multi_byte_to_wide_char(TERVIK_CODE_PAGE, encoded + unit, 1, &back, 1);
        if (back != point) return i;
    }
    return -1;
}

static PyObject* encode_error(PyObject* str, Py_ssize_t at)
{
    PyObject* error = PyObject_CallFunction(PyExc_UnicodeEncodeError, "sOnns", "tervik-1257", str, at, at + 1,
                                            "character has no byte in code page 1257");
    if (error) {
        PyErr_SetObject(PyExc_UnicodeEncodeError, error);
        Py_DECREF(error);
    }
    return NULL;
}

/* The default byte argument: None for the module's own, or one byte.
   Returns 1 and stores the byte, 0 for None, -1 with an exception set. */
static int default_byte(PyObject* object, char* byte)
{
    if (object == Py_None) return 0;
    Py_buffer view;
    if (PyUnicode_Check(object) || PyObject_GetBuffer(object, &view, PyBUF_SIMPLE) < 0) {
        PyErr_Format(PyExc_TypeError, "encode() takes the default as one byte (bytes), not %.100s", Py_TYPE(object)->tp_name);
        return -1;
    }
    const Py_ssize_t length = view.len;
    if (length == 1) *byte = *(const char*)view.buf;
    PyBuffer_Release(&view);
    if (length == 1) return 1;
    PyErr_Format(PyExc_ValueError, "encode() takes the default as one byte, not %zd", length);
    return -1;
}

PyObject* py_encode(PyObject* self, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", "default", "strict", NULL};
    PyObject* str;
    PyObject* default_object = Py_None;
    int strict = 0;
    (void)self;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "U|O$p:encode", keywords, &str, &default_object, &strict)) return NULL;
    char byte;
    const int has_default = default_byte(default_object, &byte);
    if (has_default < 0) return NULL;
    const Py_ssize_t length = utf16_length(str);
    if (length < 0) return NULL;
    PyObject* encoded = PyBytes_FromStringAndSize(NULL, length);
    if (encoded && encode_str(str, PyBytes_AS_STRING(encoded), has_default ? &byte : NULL) && strict) {
        Py_ssize_t at = first_without_byte(str, PyBytes_AS_STRING(encoded));
        Py_DECREF(encoded);
        return encode_error(str, at);
    }
    return encoded;
}

PyObject* py_decode(PyObject* self, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", NULL};
    Py_buffer view;
    (void)self;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "y*:decode", keywords, &view)) return NULL;
    PyObject* decoded = decode_bytes(view.buf, view.len);
    PyBuffer_Release(&view);
    return decoded;
}
