"""The extension under test: TERVIK_SQLITE_EXTENSION names tervik_sqlite.so
(make test gives build/linux's); its answers are checked against the
libtervik of the same build, build/linux/lib/libtervik.so.1 beside it."""

import ctypes
import os
import sqlite3

import pytest

EXTENSION = os.environ.get("TERVIK_SQLITE_EXTENSION", "build/linux/sqlite/tervik_sqlite.so")
LIBRARY = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(EXTENSION))), "lib", "libtervik.so.1")

IGNORECASE, STRINGSORT = 0x1, 0x1000
FLAGS = {"TERVIK": 0, "TERVIK_NOCASE": IGNORECASE, "TERVIK_STRINGSORT": STRINGSORT,
         "TERVIK_STRINGSORT_NOCASE": STRINGSORT | IGNORECASE}


class Library:
    """The library's own answers, for bytes: the UTF-8 functions, and the
    byte functions for the host's raw bytes."""

    def __init__(self, path):
        self.so = ctypes.CDLL(path)
        size, text = ctypes.c_size_t, ctypes.c_char_p
        for name in ["tervik_utf8_sort_key", "tervik_sort_key"]:
            getattr(self.so, name).argtypes = [ctypes.c_ulong, text, size, ctypes.c_void_p, size]
            getattr(self.so, name).restype = size
        for name in ["tervik_utf8_to_host", "tervik_utf8_upper", "tervik_utf8_lower"]:
            getattr(self.so, name).argtypes = [text, size, ctypes.c_void_p, size]
            getattr(self.so, name).restype = size

    def _sized(self, call, length):
        out = ctypes.create_string_buffer(length + 1)
        size = call(out, length + 1)
        if size > length:
            out = ctypes.create_string_buffer(size + 1)
            call(out, size + 1)
        return out.raw[:size]

    def key(self, text, flags=0, raw=False):
        function = self.so.tervik_sort_key if raw else self.so.tervik_utf8_sort_key
        return self._sized(lambda out, capacity: function(flags, text, len(text), out, capacity), 2 * len(text) + 2)

    def to_host(self, text):
        return self._sized(lambda out, capacity: self.so.tervik_utf8_to_host(text, len(text), out, capacity), len(text))

    def upper(self, text):
        return self._sized(lambda out, capacity: self.so.tervik_utf8_upper(text, len(text), out, capacity), len(text))


@pytest.fixture(scope="session")
def lib():
    return Library(LIBRARY)


def connect(path=":memory:"):
    db = sqlite3.connect(path)
    db.enable_load_extension(True)
    db.load_extension(os.path.abspath(EXTENSION))
    db.enable_load_extension(False)
    return db


@pytest.fixture
def db():
    connection = connect()
    yield connection
    connection.close()
