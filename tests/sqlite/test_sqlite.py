"""tervik_sqlite.so against the tervik module: each collation and function
gives the module's answer for the host's bytes of the values, in the real
sqlite3 shell and in Python's sqlite3; and over a million rows the
collation, an index built with it, sorted(key=tervik.sort_key) and the host
tool give one order."""

import itertools
import os
import random
import re
import shlex
import subprocess
import tempfile

import pytest

import tervik
from conftest import EXTENSION, connect

ORDERS = {
    "TERVIK": {}, "TERVIK_NOCASE": {"ignore_case": True}, "TERVIK_STRINGSORT": {"string_sort": True},
    "TERVIK_STRINGSORT_NOCASE": {"ignore_case": True, "string_sort": True},
}
# The command that runs the host tool, in words as a shell splits them: make
# test gives wine-tool-run and tervik.exe, which tell Wine's own faults
# from the tool's, as for the tool's own tests.
TOOL = shlex.split(os.environ.get("TERVIK_TOOL", ""))


def host_bytes(utf8):
    """A host's code page 1257 bytes of UTF-8 text: U+FFFD for each maximal
    ill-formed part, then the module's conversion; the extension still
    takes a character beyond U+FFFF as two UTF-16 units, two '?'."""
    return tervik.encode(re.sub("[\U00010000-\U0010FFFF]", "??", utf8.decode("utf-8", "replace")))


def shell(sql):
    return subprocess.run(["sqlite3", ":memory:"], input=f".load {EXTENSION}\n{sql}\n",
                          capture_output=True, text=True, check=True).stdout


def test_the_shell_loads_it_by_its_file_name():
    out = shell("""CREATE TABLE t(x);
INSERT INTO t VALUES ('coop'), ('co-op'), ('a'), ('A'), ('aa'), ('-aA'), ('ąžuolas'), ('Ąžuolas');
SELECT group_concat(x, ' ') FROM (SELECT x FROM t ORDER BY x COLLATE TERVIK);
SELECT group_concat(x, ' ') FROM (SELECT x FROM t ORDER BY x COLLATE TERVIK_NOCASE, rowid);
SELECT tervik_upper('ąžuolas co-op'), tervik_lower('ĄŽUOLAS'), hex(tervik_upper(x'e0ff00'));
SELECT quote(tervik_sortkey(NULL)), quote(tervik_upper(NULL)), typeof(tervik_sortkey('a'));""")
    assert out.splitlines() == [
        "a aa -aA A co-op coop ąžuolas Ąžuolas",
        "a A -aA aa co-op coop ąžuolas Ąžuolas",
        "ĄŽUOLAS CO-OP|ąžuolas|C0DF00",
        "NULL|NULL|blob",
    ]


def test_an_unknown_order_is_an_error(db):
    with pytest.raises(Exception, match="TERVIK_NOCASE"):
        db.execute("SELECT tervik_sortkey('a', 'NOCASE')").fetchone()
    with pytest.raises(Exception, match="no such collation"):
        db.execute("SELECT 'a' < 'b' COLLATE TERVIK_UNKNOWN").fetchone()


# The characters that the collations' shortcuts and conversion must take as
# the module does: case partners, the skipped signs and the soft hyphen,
# letters with and without a byte in 1257, a pair, the zero byte, and
# ill-formed UTF-8 (a stray byte, a cut sequence, an overlong one).
PIECES = [b"a", b"A", b"b", b"-", b"'", "\u00ad".encode(), "ą".encode(), "Ą".encode(), "\u0430".encode(),
          "\U0001F600".encode(), b"\0", b"\xff", b"\xe0\xa0", b"\xc0\xaf"]


def small_texts():
    texts = {b"".join(t) for n in range(3) for t in itertools.product(PIECES, repeat=n)}
    texts |= {b"".join(t) for t in itertools.product([b"a", b"A", b"-", b"'", "ą".encode()], repeat=3)}
    return sorted(texts)


@pytest.fixture(scope="module")
def small_db():
    db = connect()
    db.execute("CREATE TABLE w(i INTEGER PRIMARY KEY, x TEXT)")
    texts = small_texts()
    db.executemany("INSERT INTO w VALUES (?, CAST(? AS TEXT))", enumerate(texts))
    yield db, texts
    db.close()


@pytest.mark.parametrize("name", list(ORDERS))
@pytest.mark.parametrize("raw", [False, True])
def test_collations_are_compare_of_the_host_bytes(small_db, name, raw):
    db, texts = small_db
    host = texts if raw else [host_bytes(t) for t in texts]
    keys = [tervik.sort_key(h, **ORDERS[name]) for h in host]
    collation = name + ("_RAW" if raw else "")
    got = db.execute(f"SELECT a.i, b.i, (a.x > b.x COLLATE {collation}) - (a.x < b.x COLLATE {collation}) "
                     "FROM w a, w b").fetchall()
    assert len(got) == len(texts) ** 2
    wrong = [(texts[i], texts[j], r) for i, j, r in got if r != (keys[i] > keys[j]) - (keys[i] < keys[j])]
    assert not wrong[:5]
    # The function gives the same key as the module, and orders as its collation does.
    assert [k for (k,) in db.execute(f"SELECT tervik_sortkey(x, '{collation}') FROM w ORDER BY i")] == keys


def test_functions_take_text_through_1257_and_blobs_as_they_are(db):
    for text in ["Ąžuolas", "co-op", "\u0430b\U0001F600", "mixed ĄČĘ ąčę abc"]:
        host = host_bytes(text.encode())
        upper, lower, key = db.execute("SELECT tervik_upper(?), tervik_lower(?), tervik_sortkey(?)", (text,) * 3).fetchone()
        assert upper == tervik.decode(tervik.upper(host)) and lower == tervik.decode(tervik.lower(host))
        assert key == tervik.sort_key(host)
        assert db.execute("SELECT tervik_upper(?), tervik_sortkey(?, 'tervik_nocase')", (host, host)).fetchone() == (
            tervik.upper(host), tervik.sort_key(host, ignore_case=True))


def million_words():
    rng = random.Random(1234)
    # Weighted toward what decides the order: case partners, hyphens and
    # apostrophes, Lithuanian letters; a few characters without a byte.
    pieces = list("aAbBcCeE") * 4 + list("-'") * 6 + list("ąĄčČėĖšŠžŽ") * 2 + ["\u00ad", "\u0430", "ß", "€", "0"]
    return ["".join(rng.choices(pieces, k=rng.randint(0, 12))) for _ in range(1_000_000)]


@pytest.fixture(scope="module")
def million():
    words = million_words()
    return words, sorted(words, key=tervik.sort_key)


def test_a_million_rows_by_the_collation_and_by_indexes(million, tmp_path):
    words, expected = million
    db = connect(str(tmp_path / "words.db"))
    db.execute("CREATE TABLE t(x TEXT)")
    db.executemany("INSERT INTO t VALUES (?)", ((w,) for w in words))
    # Ties keep their input order in sorted(); rowid gives SQLite the same.
    assert [x for (x,) in db.execute("SELECT x FROM t ORDER BY x COLLATE TERVIK, rowid")] == expected
    # An index with the collation, and an ordinary one on the key, as an
    # engine that sorts bytes would hold it: each walked in its order.
    db.execute("CREATE INDEX by_host ON t(x COLLATE TERVIK)")
    db.execute("CREATE INDEX by_key ON t(tervik_sortkey(x))")
    for index, order in [("by_host", "x COLLATE TERVIK"), ("by_key", "tervik_sortkey(x)")]:
        query = f"SELECT x FROM t ORDER BY {order}"
        assert index in " ".join(str(row) for row in db.execute("EXPLAIN QUERY PLAN " + query))
        assert [x for (x,) in db.execute(query)] == expected
    assert db.execute("PRAGMA integrity_check").fetchall() == [("ok",)]
    db.close()


@pytest.mark.skipif(not TOOL, reason="TERVIK_TOOL names no host tool")
def test_a_million_rows_by_the_host_tool(million, tmp_path):
    words, expected = million
    lines = tmp_path / "words.txt"
    lines.write_bytes(b"".join(tervik.encode(w) + b"\n" for w in words))
    sorted_lines = subprocess.run([*TOOL, "sort", str(lines)], capture_output=True, check=True).stdout
    assert sorted_lines == b"".join(tervik.encode(w) + b"\n" for w in expected)
