/* The host's bytes of the module's arguments, and str to and from them.

   A bytes-like object is the host's bytes as they are: a bytes object is
   read in place, any other is held through its buffer for the whole call,
   so that a bytearray cannot be resized (and so moved) while a call reads
   it with the GIL released.  A str crosses into code page 1257 by the
   library's one policy for Unicode text: one byte a character, '?' for a
   character that has none (one beyond U+FFFF and a lone surrogate
   included).  A str of one or two bytes a character is its own UTF-16
   text, one unit a character, and goes to the library's conversion of
   UTF-16; one with a character beyond U+FFFF goes through UTF-8 and the
   library's crossing of UTF-8. */
#ifndef TERVIK_PY_HOST_TEXT_H
#define TERVIK_PY_HOST_TEXT_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

/* A word is converted on the stack: a sort key or a comparison of short
   texts allocates nothing but its result. */
#define HOST_TEXT_INLINE 256

/* Texts of at least this many bytes are long: their calls let other
   threads run meanwhile.  Below it, giving up the GIL and taking it back
   would cost more than the call. */
#define LONG_TEXT 4096

typedef struct {
    const char* bytes; /* `length` bytes, then a zero byte when converted */
    Py_ssize_t length;
    Py_buffer view; /* held while view.obj is set */
    char* heap;
    char inline_bytes[HOST_TEXT_INLINE];
} HostText;

/* Fills `text` from argument `position` (from 1) of `function`; for any
   other type sets the TypeError that Python's own functions give and
   returns -1. */
int host_text_init(HostText* text, PyObject* object, const char* function, int position);
void host_text_release(HostText* text);

/* Makes the bytes of `text` end with a zero byte, for the functions that
   take zero-terminated texts: a held buffer without one is copied. */
int host_text_terminate(HostText* text);

/* Whether a character has a byte in code page 1257. */
int has_byte(Py_UCS4 character);

/* Stores the bytes of the characters start..end-1 of `str` at `target`,
   one a character, `default_byte` for each that has none.  Returns 1 when
   a default was stored, 0 when none was, -1 with an exception set. */
int str_to_host(PyObject* str, Py_ssize_t start, Py_ssize_t end, char* target, char default_byte);

/* The str of `length` bytes of code page 1257: every byte has its
   character. */
PyObject* host_to_str(const char* bytes, Py_ssize_t length);

/* The case maps of a str, the library's case maps of UTF-8 text: each
   character that has a byte is mapped as its byte is, every other is left
   as it is (but a lone surrogate, which has no UTF-8, becomes '?'). */
PyObject* str_upper(PyObject* str);
PyObject* str_lower(PyObject* str);

#endif
