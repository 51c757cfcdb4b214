/* Case maps, ANSI/OEM translation and letter classes: the buffer forms of
   the exports over every byte of the text, zero bytes included.  A str comes
   back as a str, through code page 1257 both ways. */
#include "codepage.h"
#include "functions.h"
#include "host_text.h"
#include "tervik.h"

#include <string.h>

/* A new bytes object holding the host's bytes of `object`, to be mapped in
   place before anyone else sees it.  It is made empty and then filled: from
   a byte, PyBytes_FromStringAndSize would give the interpreter's shared
   object for that byte. */
static PyObject* host_bytes(PyObject* object, const char* function)
{
    HostText text;
    if (host_text_init(&text, object, function) < 0) return NULL;
    PyObject* bytes = PyBytes_FromStringAndSize(NULL, text.length);
    if (bytes) memcpy(PyBytes_AS_STRING(bytes), text.bytes, (size_t)text.length);
    host_text_release(&text);
    return bytes;
}

static PyObject* map_case(PyObject* args, PyObject* kwargs, const char* format, const char* function, size_t (*map)(char*, size_t))
{
    static char* keywords[] = {"", NULL};
    PyObject* object;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, format, keywords, &object)) return NULL;
    PyObject* mapped = host_bytes(object, function);
    if (!mapped) return NULL;
    map(PyBytes_AS_STRING(mapped), (size_t)PyBytes_GET_SIZE(mapped));
    if (!PyUnicode_Check(object)) return mapped;
    PyObject* str = decode_bytes(PyBytes_AS_STRING(mapped), PyBytes_GET_SIZE(mapped));
    Py_DECREF(mapped);
    return str;
}

PyObject* py_upper(PyObject* self, PyObject* args, PyObject* kwargs)
{
    (void)self;
    return map_case(args, kwargs, "O:upper", "upper", tervik_char_upper_buff);
}

PyObject* py_lower(PyObject* self, PyObject* args, PyObject* kwargs)
{
    (void)self;
    return map_case(args, kwargs, "O:lower", "lower", tervik_char_lower_buff);
}

/* The translation in place: each target byte is written from the same
   source byte only. */
static PyObject* translate(PyObject* object, const char* function, int (*translate_buff)(const char*, char*, size_t))
{
    PyObject* translated = host_bytes(object, function);
    if (!translated) return NULL;
    char* bytes = PyBytes_AS_STRING(translated);
    translate_buff(bytes, bytes, (size_t)PyBytes_GET_SIZE(translated));
    return translated;
}

PyObject* py_to_oem(PyObject* self, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", NULL};
    PyObject* object;
    (void)self;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:to_oem", keywords, &object)) return NULL;
    return translate(object, "to_oem", tervik_char_to_oem_buff);
}

PyObject* py_from_oem(PyObject* self, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", NULL};
    PyObject* object;
    (void)self;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:from_oem", keywords, &object)) return NULL;
    if (PyUnicode_Check(object)) {
        PyErr_SetString(PyExc_TypeError, "from_oem() takes the OEM bytes (bytes), not str: an OEM text has no Unicode form");
        return NULL;
    }
    return translate(object, "from_oem", tervik_oem_to_char_buff);
}

/* The byte of a class test's argument: an int 0..255, or one character
   (bytes of length 1, or a str whose host form is one byte). */
static int class_byte(PyObject* object, const char* function, int* byte)
{
    if (PyLong_Check(object)) {
        const long value = PyLong_AsLong(object);
        if (value == -1 && PyErr_Occurred()) return -1;
        if (value < 0 || value > 255) {
            PyErr_Format(PyExc_ValueError, "%s() takes a byte 0..255, not %ld", function, value);
            return -1;
        }
        *byte = (int)value;
        return 0;
    }
    HostText text;
    if (host_text_init(&text, object, function) < 0) return -1;
    const Py_ssize_t length = text.length;
    *byte = (unsigned char)text.bytes[0];
    host_text_release(&text);
    if (length == 1) return 0;
    PyErr_Format(PyExc_ValueError, "%s() takes one character, not %zd bytes", function, length);
    return -1;
}

static PyObject* test_class(PyObject* args, PyObject* kwargs, const char* format, const char* function, int (*test)(int))
{
    static char* keywords[] = {"", NULL};
    PyObject* object;
    int byte;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, format, keywords, &object)) return NULL;
    if (class_byte(object, function, &byte) < 0) return NULL;
    return PyBool_FromLong(test(byte) != 0);
}

PyObject* py_is_alpha(PyObject* self, PyObject* args, PyObject* kwargs)
{
    (void)self;
    return test_class(args, kwargs, "O:is_alpha", "is_alpha", tervik_is_char_alpha);
}

PyObject* py_is_upper(PyObject* self, PyObject* args, PyObject* kwargs)
{
    (void)self;
    return test_class(args, kwargs, "O:is_upper", "is_upper", tervik_is_char_upper);
}

PyObject* py_is_lower(PyObject* self, PyObject* args, PyObject* kwargs)
{
    (void)self;
    return test_class(args, kwargs, "O:is_lower", "is_lower", tervik_is_char_lower);
}
