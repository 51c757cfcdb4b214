/* tervik: the answers of tervik.dll for Python, from libtervik linked into
   the extension.  bytes are the host's bytes; a str is converted to code
   page 1257 as a host converts its Unicode text. */
#include "functions.h"
#include "tervik.h"

/* Builds the Python module from one static method table and three integer constants. The import
   calls PyInit__tervik, which creates the module from its definition, and that points to the
   table; CPython then calls the py_ functions through it. The module keeps no state of its own. */
#define FLAGS_DOC "ignore_case folds case (NORM_IGNORECASE); string_sort weighs apostrophes and hyphens (SORT_STRINGSORT).\n"
#define TEXT_DOC  "bytes are the host's bytes; a str is converted to code page 1257 first.\n"

/* FUNCTION(compare, doc) yields the name "compare" and the function py_compare. METH_KEYWORDS
   makes CPython pass the third argument, kwargs, and the cast through void (*)(void) avoids a
   compiler warning about the differing function types. */
#define FUNCTION(name, doc)                                                              \
    {                                                                                    \
#name, (PyCFunction)(void (*)(void))py_##name, METH_VARARGS | METH_KEYWORDS, doc \
    }

/* Adjacent string literals join into one docstring, so FLAGS_DOC and TEXT_DOC follow without a
   comma; a comma would give the macro a third argument. The entry of NULLs ends the table, and new
   functions go before it. */
static PyMethodDef methods[] = {
    FUNCTION(compare, "compare(a, b, /, *, ignore_case=False, string_sort=False) -> -1, 0 or 1\n\n"
                      "CompareStringA of two zero-terminated strings: the host's order; a text ends at its first zero byte.\n" FLAGS_DOC TEXT_DOC),
    FUNCTION(sort_key, "sort_key(text, /, *, ignore_case=False, string_sort=False) -> bytes\n\n"
                       "A key whose bytewise order is compare()'s order: sorted(words, key=tervik.sort_key).\n" FLAGS_DOC TEXT_DOC),
    FUNCTION(upper, "upper(text, /) -> bytes or str\n\nCharUpperBuffA over every byte; a str comes back as a str.\n"),
    FUNCTION(lower, "lower(text, /) -> bytes or str\n\nCharLowerBuffA over every byte; a str comes back as a str.\n"),
    FUNCTION(to_oem, "to_oem(text, /) -> bytes\n\nCharToOemBuffA: the OEM bytes of an ANSI text.\n" TEXT_DOC),
    FUNCTION(from_oem, "from_oem(data, /) -> bytes\n\nOemToCharBuffA: the ANSI bytes of OEM bytes.\n"),
    FUNCTION(is_alpha, "is_alpha(c, /) -> bool\n\nIsCharAlphaA of a byte (an int 0..255) or of one character.\n"),
    FUNCTION(is_upper, "is_upper(c, /) -> bool\n\nIsCharUpperA of a byte (an int 0..255) or of one character.\n"),
    FUNCTION(is_lower, "is_lower(c, /) -> bool\n\nIsCharLowerA of a byte (an int 0..255) or of one character.\n"),
    FUNCTION(encode, "encode(text, /, default=None, *, strict=False) -> bytes\n\n"
                     "WideCharToMultiByte to code page 1257, one byte for each UTF-16 code unit. A unit without a byte\n"
                     "becomes default (one byte; None: b'?'), or raises UnicodeEncodeError when strict.\n"),
    FUNCTION(decode, "decode(data, /) -> str\n\nMultiByteToWideChar from code page 1257: every byte has its character.\n"),
    FUNCTION(locale_info, "locale_info(lctype, /) -> str\n\nGetLocaleInfoA's entry of an LCTYPE (e.g. 0x1004) for the locale 0x0427.\n"),
    {NULL, NULL, 0, NULL},
};

/* Static because the module object keeps pointing to this definition and its table after the
   import returns. */
static struct PyModuleDef module = {
    PyModuleDef_HEAD_INIT,
    .m_name = "tervik._tervik",
    .m_doc = "The answers of tervik.dll: the host's order, case, letters, OEM maps, code page 1257 and locale.",
    .m_size = 0,
    .m_methods = methods,
};

PyMODINIT_FUNC PyInit__tervik(void)
{
    PyObject* tervik = PyModule_Create(&module);
    if (!tervik) return NULL;
    /* LANGID and ANSI_CHARSET are asked of the library once, at import, while CODE_PAGE is a
       compile-time constant. The chain stops at the first failure, whose exception is the one the
       import reports. */
    if (PyModule_AddIntConstant(tervik, "LANGID", (long)tervik_get_user_default_lang_id()) < 0 ||
        PyModule_AddIntConstant(tervik, "ANSI_CHARSET", (long)tervik_get_ansi_charset()) < 0 ||
        PyModule_AddIntConstant(tervik, "CODE_PAGE", TERVIK_CODE_PAGE) < 0) {
        /* Nothing else owns the half-built module yet, so this frees it. */
        Py_DECREF(tervik);
        return NULL;
    }
    return tervik;
}
