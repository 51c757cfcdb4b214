"""The extension under test: TERVIK_SQLITE_EXTENSION names tervik_sqlite.so
(make test gives build/linux's)."""

import os
import sqlite3

import pytest

EXTENSION = os.environ.get("TERVIK_SQLITE_EXTENSION", "build/linux/sqlite/tervik_sqlite.so")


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
