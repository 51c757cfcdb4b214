"""The tervik module against the module's own answers: the comparison's
cases, sort keys against compare, the str conversion a host makes, and the
byte maps against the DLL itself through the host tool when it is built."""

import ast
import itertools
import os
import pathlib
import re
import shlex
import subprocess
from functools import cmp_to_key, partial

import pytest

import tervik

# The command that runs the host tool, in words as a shell splits them: make
# test gives wine-tool-run and tervik.exe, which tell Wine's own faults
# from the tool's, as for the tool's own tests.
TOOL = shlex.split(os.environ.get("TERVIK_TOOL", ""))
FLAG_SETS = [{}, {"ignore_case": True}, {"string_sort": True}, {"ignore_case": True, "string_sort": True}]
ROOT = pathlib.Path(__file__).resolve().parents[2]

# What the names of the shared cases' flags and results stand for here.
FLAG_BITS = {"0": 0, "NORM_IGNORECASE": 0x1, "SORT_STRINGSORT": 0x1000, "kIgnoreSymbols": 0x4}
RESULTS = {"CSTR_LESS_THAN": -1, "CSTR_EQUAL": 0, "CSTR_GREATER_THAN": 1}
CASE_ROW = re.compile(r'\{("(?:[^"\\]|\\.)*"), (-?\d+), ("(?:[^"\\]|\\.)*"), (-?\d+), ([\w |]+), (CSTR_\w+)\},')


def shared_cases():
    """The comparison's cases of the exports' tests (tests/support/collate_cases.h)
    whose texts are both terminated, as (a, b, flags, expected)."""
    text = (ROOT / "tests" / "support" / "collate_cases.h").read_text()
    start = text.index("kCollateCases[] = {")
    table = text[start:text.index("};", start)]
    rows = [line.strip() for line in table.splitlines()[1:] if line.strip().startswith("{")]
    cases = []
    for row in rows:
        found = CASE_ROW.match(row)
        assert found, "a row of collate_cases.h that this test cannot read: " + row
        first, first_count, second, second_count, flags, result = found.groups()
        bits = 0
        for name in flags.split("|"):
            bits |= FLAG_BITS[name.strip()]
        if int(first_count) < 0 and int(second_count) < 0:
            flag_words = {"ignore_case": bool(bits & 0x1), "string_sort": bool(bits & 0x1000)}
            cases.append((ast.literal_eval("b" + first), ast.literal_eval("b" + second), flag_words,
                          RESULTS[result]))
    assert cases
    return cases


@pytest.mark.parametrize("a, b, flags, expected", shared_cases() + [
    ("ą", b"\xe0", {}, 0),                    # str through code page 1257
    ("\u0410", b"?", {}, 0),                  # a character without a byte is '?'
    (bytearray(b"a"), memoryview(b"b"), {}, -1),
])
def test_compare_cases(a, b, flags, expected):
    assert tervik.compare(a, b, **flags) == expected
    assert tervik.compare(b, a, **flags) == -expected


def small_texts(alphabet, longest):
    return [bytes(t) for n in range(longest + 1) for t in itertools.product(alphabet, repeat=n)]


@pytest.mark.parametrize("flags", FLAG_SETS)
def test_sort_keys_order_as_compare_does(flags):
    # Every text of up to three bytes over letters, case partners and the
    # signs that word sort skips; the soft hyphen is not skipped.
    texts = small_texts(b"aAb'-\xad", 3)
    keys = [tervik.sort_key(t, **flags) for t in texts]
    for (a, ka), (b, kb) in itertools.product(zip(texts, keys), repeat=2):
        assert (ka > kb) - (ka < kb) == tervik.compare(a, b, **flags), (a, b)


def test_flags_take_any_truth_value():
    assert tervik.sort_key("Ab", ignore_case=1, string_sort=[]) == tervik.sort_key("aB", ignore_case=True)
    assert tervik.compare("a", "A", ignore_case="yes", string_sort=0) == 0


def test_sorted_by_key_is_sorted_by_compare():
    words = ["co-op", "coop", "Coop", "coo", "it's", "its", "a", "aa", "-aA", "Ąžuolas", "ąžuolas", "azuolas", "", "-"]
    for flags in FLAG_SETS:
        by_key = sorted(words, key=partial(tervik.sort_key, **flags))
        assert by_key == sorted(words, key=cmp_to_key(partial(tervik.compare, **flags)))
    # The three lines that order three ways when compared with counts.
    for arrangement in itertools.permutations(["a", "aa", "-aA"]):
        assert sorted(arrangement, key=tervik.sort_key) == ["a", "aa", "-aA"]


def test_str_is_taken_as_its_code_page_1257_bytes():
    for text in ["Ąžuolas", "co-op", "\u0410\u0411", "\U0001F600x", "a\0b", "é" * 300]:
        host = tervik.encode(text)
        assert tervik.sort_key(text) == tervik.sort_key(host)
        assert tervik.compare(text, host) == 0
        assert tervik.to_oem(text) == tervik.to_oem(host)


def test_case_maps():
    assert tervik.upper(b"\xe0\xe1 abc\0z") == b"\xc0\xc1 ABC\0Z"   # every byte, zero bytes included
    assert tervik.lower(b"\xc0\xc1 ABC") == b"\xe0\xe1 abc"
    assert tervik.upper("ąžuolas") == "ĄŽUOLAS"
    # A character without a byte in 1257 is left as it is, beyond U+FFFF too.
    assert tervik.upper("\u0430x") == "\u0430X" and tervik.lower("ЖёĄ\U0001F600") == "Жёą\U0001F600"
    assert tervik.upper("ą" * 5000 + "\u0416") == "Ą" * 5000 + "\u0416"
    assert isinstance(tervik.upper(bytearray(b"a")), bytes)
    # A one-byte result is a new object: the interpreter's shared b"b" stays.
    assert tervik.upper(b"b") == b"B" and tervik.to_oem(b"\xe0") != b"\xe0" and b"b" == bytes([0x62])
    assert bytes([0xE0]) == b"\xe0"
    everything = bytes(range(256))
    assert len(tervik.upper(everything)) == 256 and len(tervik.lower(everything)) == 256


def test_letter_classes():
    for c in range(256):
        alpha, upper, lower = tervik.is_alpha(c), tervik.is_upper(c), tervik.is_lower(c)
        assert not (upper and lower)
        assert alpha or not (upper or lower)
        assert tervik.is_alpha(bytes([c])) == alpha
    assert tervik.is_upper("Ą") and tervik.is_lower("ą") and not tervik.is_alpha("-")


class Unsure:
    def __bool__(self):
        raise ValueError("neither true nor false")


class Index:
    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


def test_class_tests_take_what_python_calls_an_int_or_one_character():
    assert tervik.is_alpha(Index(0xE0)) and tervik.is_alpha(True) is False
    assert tervik.is_alpha("\U0001F600") is False      # one character, and it has no byte: '?'
    assert tervik.is_upper(memoryview(b"\xc0")) and tervik.is_lower(bytearray(b"\xe0"))


@pytest.mark.parametrize("call, error, message", [
    (lambda: tervik.is_alpha(256), ValueError, "is_alpha() takes a byte 0..255, not 256"),
    (lambda: tervik.is_alpha(-1), ValueError, "not -1"),
    (lambda: tervik.is_alpha(2 ** 70), ValueError, "not 1180591620717411303424"),
    (lambda: tervik.is_alpha(Index(300)), ValueError, "not 300"),
    (lambda: tervik.is_alpha(1.5), TypeError, "is_alpha() argument must be int, str or bytes-like object, not float"),
    (lambda: tervik.is_alpha(None), TypeError, "not NoneType"),
    (lambda: tervik.is_upper("ab"), ValueError, "is_upper() takes one character, not 2 characters"),
    (lambda: tervik.is_lower(""), ValueError, "not 0 characters"),
    (lambda: tervik.is_alpha(b"ab"), ValueError, "is_alpha() takes one byte, not 2 bytes"),
    (lambda: tervik.is_alpha(), TypeError, "is_alpha()"),
    (lambda: tervik.compare("a", 1), TypeError, "compare() argument 2 must be str or bytes-like object, not int"),
    (lambda: tervik.sort_key(["a"]), TypeError, "sort_key() argument 1 must be str or bytes-like object, not list"),
    (lambda: tervik.sort_key("a", flags=1), TypeError, "sort_key() got an unexpected keyword argument 'flags'"),
    (lambda: tervik.sort_key("a", True), TypeError, "sort_key() takes 1 positional argument but 2 were given"),
    (lambda: tervik.compare("a"), TypeError, "compare() takes 2 positional arguments but 1 was given"),
    (lambda: tervik.compare("a", "b", ignore_case=Unsure()), ValueError, "neither true nor false"),
    (lambda: tervik.from_oem("a"), TypeError, "from_oem() argument must be bytes-like object, not str"),
    (lambda: tervik.encode(b"a"), TypeError, "encode()"),
    (lambda: tervik.encode("a", b"**"), ValueError, "not 2 bytes"),
    (lambda: tervik.encode("a", "*"), TypeError, "default"),
    (lambda: tervik.encode("a", strict=True, errors="ignore"), ValueError, "not both"),
    (lambda: tervik.encode("\u0410", errors="no such handler"), LookupError, "no such handler"),
    (lambda: tervik.decode("a"), TypeError, "bytes-like object is required, not 'str'"),
    (lambda: tervik.locale_info(0x9999), ValueError, "no entry of type 0x9999"),
    (lambda: tervik.locale_info(-1), ValueError, "not -1"),
    (lambda: tervik.locale_info(1 << 40), ValueError, "0..0xFFFFFFFF"),
    (lambda: tervik.locale_info("LOCALE_SNAME"), TypeError, "locale_info() argument must be int, not str"),
])
def test_errors_are_pythons_own(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert message in str(raised.value)


def test_decode_and_encode_are_the_module_code_page():
    everything = bytes(range(256))
    text = tervik.decode(everything)
    assert tervik.encode(text) == everything
    # Python's cp1257 codec agrees where Windows-1257 defines the byte; the
    # module completes the rest: the ten undefined controls to themselves,
    # 0xA1 and 0xA5 to private-use characters.
    completed = {0xA1: "\uf8fc", 0xA5: "\uf8fd"}
    completed.update({b: chr(b) for b in (0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F)})
    for b in range(256):
        assert text[b] == (completed[b] if b in completed else bytes([b]).decode("cp1257")), hex(b)
    # A str comes back in its canonical form, whatever its widest character.
    assert tervik.decode(b"abc") == "abc" and tervik.decode(b"\xc4") == "Ä" and hash(tervik.decode(b"\xc4")) == hash("Ä")


@pytest.mark.parametrize("text, default, expected", [
    ("a\u0410b", None, b"a?b"),
    ("a\u0410b", b"*", b"a*b"),
    ("\u0410", b"\0", b"\0"),                # any byte stands in, zero included
    ("\U0001F600", None, b"?"),              # one character beyond U+FFFF, one byte
    ("\ud800", None, b"?"),                  # a lone surrogate is a character too
    ("a\0b", None, b"a\0b"),                 # counted: a zero is converted
    ("", None, b""),
    ("é" * 3000 + "\U0001F600" + "ą" * 3000, b"#", b"\xe9" * 3000 + b"#" + b"\xe0" * 3000),
    ("ą\U0001F600?\ud800\u0416", b"*", b"\xe0*?**"),   # the default stands in, a '?' of the text stays
    ("ą\U0001F600?" * 3000, None, b"\xe0??" * 3000),
], ids=range(10))
def test_encode_with_default(text, default, expected):
    assert tervik.encode(text, default) == expected


def test_strict_encode_names_the_first_run_without_bytes():
    assert tervik.encode("Ąžuolas?", strict=True) == b"\xc0\xfeuolas?"
    for text, run in [("ab\u0410c\u0411", (2, 3)), ("é" * 2000 + "\U0001F600", (2000, 2001)), ("?\u0410", (1, 2)),
                      ("ą?\U0001F600", (2, 3)), ("\U0001F600", (0, 1)), ("?\ud800\U0001F600ą", (1, 3))]:
        with pytest.raises(UnicodeEncodeError) as raised:
            tervik.encode(text, b"?", strict=True)
        assert (raised.value.start, raised.value.end) == run


def test_locale_and_identity():
    assert tervik.locale_info(0x1004) == "1257"      # LOCALE_IDEFAULTANSICODEPAGE
    assert tervik.locale_info(0x000B) == "775"       # LOCALE_IDEFAULTCODEPAGE
    assert tervik.locale_info(Index(0x1004)) == "1257"
    assert tervik.locale_info(0x0004) == "lietuvių"  # LOCALE_SNATIVELANGNAME
    assert (tervik.LANGID, tervik.ANSI_CHARSET, tervik.CODE_PAGE) == (0x0427, 186, 1257)


@pytest.mark.skipif(not TOOL, reason="TERVIK_TOOL names no host tool")
def test_byte_maps_are_the_dlls():
    # Every byte through tervik.exe under Wine, which calls tervik.dll.
    everything = bytes(range(256))
    utf8 = tervik.decode(everything).encode("utf-8")
    for command, module_answer, stdin in [
        ("upper", tervik.upper(everything), everything),
        ("lower", tervik.lower(everything), everything),
        ("to-oem", tervik.to_oem(everything), everything),
        ("from-oem", tervik.from_oem(everything), everything),
        ("decode", utf8, everything),
        ("encode", everything, utf8),
    ]:
        dll_answer = subprocess.run([*TOOL, command], input=stdin, capture_output=True, check=True).stdout
        assert dll_answer == module_answer, command
