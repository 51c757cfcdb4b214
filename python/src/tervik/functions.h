/* The module's functions, one file for each concern, gathered in the method
   table of module.c. */
#ifndef TERVIK_PY_FUNCTIONS_H
#define TERVIK_PY_FUNCTIONS_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

/* These entry points are cast to PyCFunction in module.c, which hides a wrong signature from the
   compiler, so each must keep these three parameters. By CPython's convention they return a new
   reference, or NULL with an exception set. The table there pastes py_ before the Python name, so
   the names must match. */
PyObject* py_compare(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_sort_key(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_upper(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_lower(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_to_oem(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_from_oem(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_is_alpha(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_is_upper(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_is_lower(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_encode(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_decode(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* py_locale_info(PyObject* self, PyObject* args, PyObject* kwargs);

#endif
