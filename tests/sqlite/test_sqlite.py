"""tervik_sqlite.so against libtervik: each collation and function gives the
library's answer for the values' bytes, in the real sqlite3 shell and in
Python's sqlite3; and over a million rows the collation, an index built with
it, an index on the key and the host tool give one order."""

import itertools
import os
import random
import re
import shlex
import sqlite3
import subprocess

import pytest

from conftest import EXTENSION, FLAGS, connect

# The command that runs the host tool, in words as a shell splits them: make
# test gives wine-tool-run and tervik.exe, which tell Wine's own faults
# from the tool's, as for the tool's own tests.
TOOL = shlex.split(os.environ.get("TERVIK_TOOL", ""))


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


@pytest.mark.parametrize("sql, expected", [
    ("SELECT tervik_sortkey('a', NULL)", None),
    ("SELECT tervik_sortkey_raw('a', NULL)", None),
    ("SELECT tervik_sortkey('a', 'tervik_nocase') = tervik_sortkey('A', 'TERVIK_NOCASE')", 1),
    ("SELECT tervik_sortkey_raw(x'e0', 'TERVIK') = tervik_sortkey(x'e0')", 1),
])
def test_an_order_is_named_in_any_case_and_null_gives_null(db, sql, expected):
    assert db.execute(sql).fetchone() == (expected,)


@pytest.mark.parametrize("name, message", [
    ("'bogus'", r"no order is named 'bogus'.*TERVIK_NOCASE"),
    ("'NOCASE'", r"no order is named 'NOCASE'"),
    ("'TERVIK' || char(0) || 'X'", r"the order's name 'TERVIK' has a zero byte after it"),
])
@pytest.mark.parametrize("function", ["tervik_sortkey", "tervik_sortkey_raw"])
def test_an_order_that_names_none_is_an_error_that_names_it(db, function, name, message):
    with pytest.raises(sqlite3.OperationalError, match=f"{function}: {message}"):
        db.execute(f"SELECT {function}('a', {name})").fetchone()


def test_an_unknown_collation_is_sqlites_error(db):
    with pytest.raises(sqlite3.OperationalError, match="no such collation"):
        db.execute("SELECT 'a' < 'b' COLLATE TERVIK_UNKNOWN").fetchone()


# The characters that the collations' conversion and the comparison's steps
# must take as the library does: case partners, the skipped signs and the
# soft hyphen, letters with and without a byte in 1257, one beyond U+FFFF,
# the zero byte, and ill-formed UTF-8 (a stray byte, a cut sequence, an
# overlong one); and two long texts, which the raw collations copy to the heap.
PIECES = [b"a", b"A", b"b", b"-", b"'", "\u00ad".encode(), "ą".encode(), "Ą".encode(), "\u0430".encode(),
          "\U0001F600".encode(), b"\0", b"\xff", b"\xe0\xa0", b"\xc0\xaf"]
LONG = [b"a" * 300 + b"-b", b"a" * 300 + b"b"]


def small_texts():
    texts = {b"".join(t) for n in range(3) for t in itertools.product(PIECES, repeat=n)}
    texts |= {b"".join(t) for t in itertools.product([b"a", b"A", b"-", b"'", "ą".encode()], repeat=3)}
    return sorted(texts) + LONG


@pytest.fixture(scope="module")
def small_db():
    db = connect()
    db.text_factory = bytes
    db.execute("CREATE TABLE w(i INTEGER PRIMARY KEY, x TEXT)")
    texts = small_texts()
    db.executemany("INSERT INTO w VALUES (?, CAST(? AS TEXT))", enumerate(texts))
    yield db, texts
    db.close()


@pytest.mark.parametrize("name", list(FLAGS))
@pytest.mark.parametrize("raw", [False, True])
def test_collations_order_as_the_librarys_keys(small_db, lib, name, raw):
    db, texts = small_db
    keys = [lib.key(t, FLAGS[name], raw) for t in texts]
    collation = name + ("_RAW" if raw else "")
    got = db.execute(f"SELECT a.i, b.i, (a.x > b.x COLLATE {collation}) - (a.x < b.x COLLATE {collation}) "
                     "FROM w a, w b").fetchall()
    assert len(got) == len(texts) ** 2
    wrong = [(texts[i], texts[j], r) for i, j, r in got if r != (keys[i] > keys[j]) - (keys[i] < keys[j])]
    assert not wrong[:5]
    # The functions give the library's keys, so an index on them orders as the collation does.
    assert [k for (k,) in db.execute(f"SELECT tervik_sortkey(x, '{collation}') FROM w ORDER BY i")] == keys
    if raw:
        assert [k for (k,) in db.execute(f"SELECT tervik_sortkey_raw(x, '{name}') FROM w ORDER BY i")] == keys
        assert [k for (k,) in db.execute(f"SELECT tervik_sortkey(CAST(x AS BLOB), '{name}') FROM w")] == keys


def utf8(text):
    return text.encode().hex().upper()


@pytest.mark.parametrize("call, type_, hex_", [
    ("tervik_upper('ąžuolas co-op')", "text", utf8("ĄŽUOLAS CO-OP")),
    # A character without a byte in 1257 is left as it is.
    ("tervik_upper('Привет Жё')", "text", utf8("Привет Жё")),
    ("tervik_lower('ĄŽ \U0001F600')", "text", utf8("ąž \U0001F600")),
    # The host's answer for a character that has a byte, even a surprising
    # one: € is 0x80, which the module lowers to 0x90, U+0090 in 1257.
    ("tervik_lower('€')", "text", utf8("\u0090")),
    # Ill-formed UTF-8 becomes U+FFFD, which may make the text longer; a
    # zero byte is a character like any other.
    ("tervik_upper(CAST(x'61ffff62' AS TEXT))", "text", utf8("A\ufffd\ufffdB")),
    ("tervik_upper(CAST(x'610062' AS TEXT))", "text", "410042"),
    # The raw forms map the bytes of a TEXT; a BLOB is always bytes.
    ("tervik_upper_raw(CAST(x'e061ff' AS TEXT))", "text", "C041DF"),
    ("tervik_lower_raw(CAST(x'c041' AS TEXT))", "text", "E061"),
    ("tervik_upper(x'e0ff00')", "blob", "C0DF00"),
    ("tervik_lower_raw(x'c0')", "blob", "E0"),
    ("tervik_upper('')", "text", ""),
    ("tervik_upper_raw(NULL)", "null", ""),
])
def test_case_maps(db, call, type_, hex_):
    assert db.execute(f"SELECT typeof({call}), hex({call})").fetchone() == (type_, hex_)


def test_case_maps_of_every_small_text_are_the_librarys(small_db, lib):
    db, texts = small_db
    assert [u for (u,) in db.execute("SELECT tervik_upper(x) FROM w ORDER BY i")] == [lib.upper(t) for t in texts]


@pytest.mark.parametrize("pattern, text, escape, expected", [
    ("ą%", "Ąžuolas", None, 1),
    ("ĄŽ%", "ąžuolas", None, 1),
    ("_Ž%", "ąžuolas", None, 1),  # '_' is one character of two bytes
    ("%LAS", "Ąžuolas", None, 1),
    ("%a%a%", "aXa", None, 1),
    ("%a%a%a", "aXa", None, 0),
    ("a_c", "abbc", None, 0),
    ("", "", None, 1),
    ("%", "", None, 1),
    ("_", "", None, 0),
    ("привет", "Привет", None, 0),  # no byte in 1257, so no case map
    ("Привет", "Привет", None, 1),
    ("100\\%", "100%", "\\", 1),
    ("100\\%", "1000", "\\", 0),
    ("a\\_", "a_", "\\", 1),
    ("ax%", "A%", "x", 1),  # the escape is folded with the pattern
    ("a\\", "a", "\\", 0),  # an escape that ends the pattern matches nothing
    ("ą%", None, None, None),
    (None, "ą", None, None),
])
def test_tervik_like_folds_by_the_modules_maps(db, pattern, text, escape, expected):
    args = (pattern, text) if escape is None else (pattern, text, escape)
    assert db.execute(f"SELECT tervik_like({', '.join('?' * len(args))})", args).fetchone() == (expected,)


def test_like_itself_is_left_as_sqlite_has_it(db):
    assert db.execute("SELECT 'Ąžuolas' LIKE 'ą%', 'Abc' LIKE 'a%'").fetchone() == (0, 1)


def test_tervik_like_refuses_what_like_refuses(db):
    with pytest.raises(sqlite3.OperationalError, match="single character"):
        db.execute("SELECT tervik_like('a', 'a', 'ab')").fetchone()
    db.setlimit(sqlite3.SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 4)
    assert db.execute("SELECT tervik_like('a%%a', 'aa')").fetchone() == (1,)
    with pytest.raises(sqlite3.OperationalError, match="too complex"):
        db.execute("SELECT tervik_like('a%%%a', 'aa')").fetchone()


def test_tervik_like_matches_as_a_regular_expression_of_the_folded_texts(db, lib):
    rng = random.Random(1234)
    alphabet = ["a", "A", "ą", "Ą", "b", "ж", "%", "_"]
    for _ in range(3000):
        pattern = "".join(rng.choices(alphabet, k=rng.randint(0, 6)))
        text = "".join(rng.choices(alphabet[:6], k=rng.randint(0, 8)))
        folded = lib.upper(pattern.encode()).decode()
        regex = "".join(".*" if c == "%" else "." if c == "_" else re.escape(c) for c in folded)
        expected = int(re.fullmatch(regex, lib.upper(text.encode()).decode(), re.DOTALL) is not None)
        assert db.execute("SELECT tervik_like(?, ?)", (pattern, text)).fetchone() == (expected,), (pattern, text)


def million_words():
    rng = random.Random(1234)
    # Weighted toward what decides the order: case partners, hyphens and
    # apostrophes, Lithuanian letters; a few characters without a byte.
    pieces = list("aAbBcCeE") * 4 + list("-'") * 6 + list("ąĄčČėĖšŠžŽ") * 2 + ["\u00ad", "\u0430", "ß", "€", "0"]
    return ["".join(rng.choices(pieces, k=rng.randint(0, 12))) for _ in range(1_000_000)]


@pytest.fixture(scope="module")
def million(lib):
    words = million_words()
    return words, sorted(words, key=lambda w: lib.key(w.encode()))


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
def test_a_million_rows_by_the_host_tool(million, lib, tmp_path):
    words, expected = million
    lines = tmp_path / "words.txt"
    lines.write_bytes(b"".join(lib.to_host(w.encode()) + b"\n" for w in words))
    sorted_lines = subprocess.run([*TOOL, "sort", str(lines)], capture_output=True, check=True).stdout
    assert sorted_lines == b"".join(lib.to_host(w.encode()) + b"\n" for w in expected)
