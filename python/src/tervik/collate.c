/* compare and sort_key: CompareStringA's order of zero-terminated strings,
   the one order in which every sort agrees (counted strings in word sort
   are not transitively ordered).  A text ends at its first zero byte, as
   the host's strings do. */
#include "functions.h"
#include "host_text.h"
#include "tervik.h"

/* Both functions here turn their arguments into HostText, hand the library the same flag word from
   order_flags, and release what they hold before returning. Sharing that word keeps sort_key's
   order in step with compare's for the same options. */
static unsigned long order_flags(int ignore_case, int string_sort)
{
    return (ignore_case ? TERVIK_IGNORECASE : 0) | (string_sort ? TERVIK_STRINGSORT : 0);
}

PyObject* py_compare(PyObject* self, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", "", "ignore_case", "string_sort", NULL};
    PyObject *first, *second;
    int ignore_case = 0, string_sort = 0;
    (void)self;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO|$pp:compare", keywords, &first, &second, &ignore_case, &string_sort)) return NULL;
    HostText a, b;
    if (host_text_init(&a, first, "compare") < 0) return NULL;
    /* The first text may already own heap memory, so it is released here; a failed init leaves
       nothing to release. */
    if (host_text_init(&b, second, "compare") < 0) {
        host_text_release(&a);
        return NULL;
    }
    /* No lengths are passed: both texts rely on the zero byte that host_text_init guarantees, so
       b"a\0b" compares equal to b"a". */
    const int result = tervik_compare_string(order_flags(ignore_case, string_sort), a.bytes, TERVIK_TERMINATED, b.bytes, TERVIK_TERMINATED);
    host_text_release(&a);
    host_text_release(&b);
    return PyLong_FromLong(result - TERVIK_EQUAL);
}

PyObject* py_sort_key(PyObject* self, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"", "ignore_case", "string_sort", NULL};
    PyObject* object;
    int ignore_case = 0, string_sort = 0;
    (void)self;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$pp:sort_key", keywords, &object, &ignore_case, &string_sort)) return NULL;
    HostText text;
    if (host_text_init(&text, object, "sort_key") < 0) return NULL;
    /* A short text's key is built on the stack; a capacity beyond this array goes to the heap. */
    unsigned char inline_key[TERVIK_SORT_KEY_SIZE(HOST_TEXT_INLINE)];
    const size_t capacity = TERVIK_SORT_KEY_SIZE(text.length);
    unsigned char* key = capacity <= sizeof inline_key ? inline_key : PyMem_Malloc(capacity);
    PyObject* result = NULL;
    if (key) {
        const size_t size = tervik_sort_key(order_flags(ignore_case, string_sort), text.bytes, (size_t)text.length, key, capacity);
        result = PyBytes_FromStringAndSize((const char*)key, (Py_ssize_t)size);
    } else {
        PyErr_NoMemory();
    }
    /* Failure passes through here too: key is then NULL, which PyMem_Free ignores. */
    if (key != inline_key) PyMem_Free(key);
    host_text_release(&text);
    return result;
}
