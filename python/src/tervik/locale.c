/* locale_info: GetLocaleInfoA's entry of an LCTYPE for the module's locale,
   0x0427, as a str (the entries are Windows-1257 text). */
#include "codepage.h"
#include "functions.h"
#include "tervik.h"

PyObject* py_locale_info(PyObject* self, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", NULL};
    PyObject* object;
    (void)self;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!:locale_info", keywords, &PyLong_Type, &object)) return NULL;
    const unsigned long type = PyLong_AsUnsignedLong(object);
    if (PyErr_Occurred() || type > 0xFFFFFFFFUL) {
        PyErr_Clear();
        PyErr_SetString(PyExc_ValueError, "locale_info() takes an LCTYPE, a number 0..0xFFFFFFFF");
        return NULL;
    }
    const size_t size = tervik_get_locale_info(TERVIK_LANGID, type, NULL, 0);
    if (size == 0) return PyErr_Format(PyExc_ValueError, "locale_info(): the locale has no entry of type 0x%x", (unsigned)type);
    char entry[256];
    char* data = size <= sizeof entry ? entry : PyMem_Malloc(size);
    if (!data) return PyErr_NoMemory();
    tervik_get_locale_info(TERVIK_LANGID, type, data, size);
    PyObject* text = decode_bytes(data, (Py_ssize_t)size - 1); /* without its zero byte */
    if (data != entry) PyMem_Free(data);
    return text;
}
