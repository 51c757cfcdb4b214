/* str and the module's bytes, converted as a host converts: UTF-16 code units
   to code page 1257 by tervik_wide_char_to_multi_byte, one byte a unit, and
   back by tervik_multi_byte_to_wide_char. */
#ifndef TERVIK_PY_CODEPAGE_H
#define TERVIK_PY_CODEPAGE_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

/* The UTF-16 code units of a str, which is its length in the module's bytes:
   one for each character, two for one beyond U+FFFF (a surrogate pair, two
   default bytes).  -1 with an exception set when the str cannot be read. */
Py_ssize_t utf16_length(PyObject* str);

/* Stores utf16_length(str) bytes at `target`; a unit without a byte becomes
 *default_char ('?' when that is NULL).  Returns 1 when that happened. */
int encode_str(PyObject* str, char* target, const char* default_char);

/* The str of `length` bytes of code page 1257. */
PyObject* decode_bytes(const char* bytes, Py_ssize_t length);

#endif
