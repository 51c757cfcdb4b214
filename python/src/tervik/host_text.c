/*
 * Gives callers a zero-terminated view of a Python argument, choosing the route by its type. A
 * bytes object is only borrowed, so it must outlive the HostText. Short copies point into the
 * struct's own inline_bytes, so a filled HostText must not be copied by value.
 */
#include "host_text.h"

#include <string.h>

#include "codepage.h"

/* Room for `length` bytes and a zero byte, on the stack when they fit. */
static char* room(HostText* text, Py_ssize_t length)
{
    /* Strictly less, to leave a place for the zero byte: 255 bytes fit inline, 256 go to the heap. */
    if (length < HOST_TEXT_INLINE) return text->inline_bytes;
    text->heap = PyMem_Malloc((size_t)length + 1);
    if (!text->heap) PyErr_NoMemory();
    return text->heap;
}

static int from_str(HostText* text, PyObject* str)
{
    Py_ssize_t length = utf16_length(str);
    if (length < 0) return -1;
    char* bytes = room(text, length);
    if (!bytes) return -1;
    encode_str(str, bytes, NULL);
    bytes[length] = 0;
    text->bytes = bytes;
    text->length = length;
    return 0;
}

static int from_buffer(HostText* text, PyObject* object)
{
    Py_buffer view;
    if (PyObject_GetBuffer(object, &view, PyBUF_SIMPLE) < 0) return -1;
    char* bytes = room(text, view.len);
    if (bytes) {
        memcpy(bytes, view.buf, (size_t)view.len);
        bytes[view.len] = 0;
        text->bytes = bytes;
        text->length = view.len;
    }
    PyBuffer_Release(&view);
    return bytes ? 0 : -1;
}

int host_text_init(HostText* text, PyObject* object, const char* function)
{
    /* Set before any route is taken, so that release has NULL to free when nothing was allocated. */
    text->heap = NULL;
    if (PyBytes_Check(object)) {
        text->bytes = PyBytes_AS_STRING(object);
        text->length = PyBytes_GET_SIZE(object);
        return 0;
    }
    if (PyUnicode_Check(object)) return from_str(text, object);
    if (PyObject_CheckBuffer(object)) return from_buffer(text, object);
    PyErr_Format(PyExc_TypeError, "%s() takes bytes or str, not %.100s", function, Py_TYPE(object)->tp_name);
    return -1;
}

void host_text_release(HostText* text) { PyMem_Free(text->heap); }
