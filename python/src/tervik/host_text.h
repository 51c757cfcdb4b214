/* The host's bytes of an argument: a bytes-like object is taken as it is, a
   str is converted to code page 1257 as a host converts its Unicode text. */
#ifndef TERVIK_PY_HOST_TEXT_H
#define TERVIK_PY_HOST_TEXT_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

/* A word is converted on the stack: a sort key or a comparison of short
   texts allocates nothing but its result. */
#define HOST_TEXT_INLINE 256

typedef struct {
    const char* bytes; /* `length` bytes, then a zero byte */
    Py_ssize_t length;
    char* heap;
    char inline_bytes[HOST_TEXT_INLINE];
} HostText;

/* Fills `text` from `object`; on failure sets a TypeError that names
   `function` and returns -1.  A bytes object is used in place (it always
   ends with a zero byte); anything else is copied. */
int host_text_init(HostText* text, PyObject* object, const char* function);
void host_text_release(HostText* text);

#endif
