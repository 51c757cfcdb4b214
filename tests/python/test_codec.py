"""The codec "tervik-1257" that importing the module registers: the host's
code page wherever Python takes an encoding, with the standard error
handlers."""

import codecs
import io

import pytest

import tervik

EVERY_BYTE = bytes(range(256))
TEXT = "Ąžuolas, ąžuolai\nčia šiek tiek ėjo\n" * 50


def test_the_codec_is_the_modules_code_page():
    assert codecs.lookup("tervik-1257").name == "tervik-1257"
    assert codecs.lookup("TERVIK_1257") is codecs.lookup("Tervik 1257")
    assert EVERY_BYTE.decode("tervik-1257") == tervik.decode(EVERY_BYTE)
    assert tervik.decode(EVERY_BYTE).encode("tervik-1257") == EVERY_BYTE
    assert "ąžuolas".encode("tervik-1257") == b"\xe0\xfeuolas" == "ąžuolas".encode("cp1257")
    # Where the published page has no character, the module's page has one.
    assert b"\xa1".decode("tervik-1257") == "\uf8fc"
    with pytest.raises(UnicodeDecodeError):
        b"\xa1".decode("cp1257")
    assert codecs.decode(memoryview(b"\xc0"), "tervik-1257") == "Ą"


@pytest.mark.parametrize("errors, expected", [
    ("replace", b"a?b??"),
    ("ignore", b"ab"),
    ("backslashreplace", b"a\\u0410b\\u0411\\U0001f600"),
    ("xmlcharrefreplace", b"a&#1040;b&#1041;&#128512;"),
    ("namereplace", b"a\\N{CYRILLIC CAPITAL LETTER A}b\\N{CYRILLIC CAPITAL LETTER BE}\\N{GRINNING FACE}"),
])
def test_standard_error_handlers(errors, expected):
    text = "a\u0410b\u0411\U0001F600"
    assert text.encode("tervik-1257", errors) == expected
    assert tervik.encode(text, errors=errors) == expected


def test_strict_reports_the_run_without_bytes():
    with pytest.raises(UnicodeEncodeError) as raised:
        ("ą" * 300 + "\u0410\U0001F600x").encode("tervik-1257")
    error = raised.value
    assert (error.encoding, error.start, error.end) == ("tervik-1257", 300, 302)
    assert "'tervik-1257' codec can't encode characters in position 300-301" in str(error)


def test_a_registered_handler_gets_each_run_and_says_where_to_go_on():
    seen = []

    def handler(error):
        seen.append((error.start, error.end, error.object[error.start:error.end]))
        return ("<ą>" if len(seen) == 1 else b"\xff", error.end)

    codecs.register_error("test.tervik", handler)
    assert "x\u0410\u0411y\u0416".encode("tervik-1257", "test.tervik") == b"x<\xe0>y\xff"
    assert seen == [(1, 3, "\u0410\u0411"), (4, 5, "\u0416")]


@pytest.mark.parametrize("answer, error", [
    (lambda e: "?", TypeError),                    # not a tuple
    (lambda e: (1, e.end), TypeError),             # neither str nor bytes
    (lambda e: ("\u0410", e.end), UnicodeEncodeError),   # a replacement without a byte
    (lambda e: ("", 99), IndexError),
])
def test_a_handlers_wrong_answer_is_an_error(answer, error):
    codecs.register_error("test.tervik.wrong", answer)
    with pytest.raises(error):
        "a\u0410".encode("tervik-1257", "test.tervik.wrong")


def test_open_and_text_wrappers(tmp_path):
    path = tmp_path / "text.txt"
    with open(path, "w", encoding="tervik-1257") as f:
        f.write(TEXT)
    assert path.read_bytes() == TEXT.encode("cp1257")
    with open(path, encoding="tervik-1257") as f:
        assert f.read() == TEXT
    stream = io.TextIOWrapper(io.BytesIO(TEXT.encode("cp1257")), encoding="tervik-1257", newline="")
    assert stream.readline() == "Ąžuolas, ąžuolai\n"
    with open(path, "w", encoding="tervik-1257", errors="replace") as f:
        f.write("\u0410ą")
    assert path.read_bytes() == b"?\xe0"


def test_incremental_forms_in_pieces():
    data = TEXT.encode("tervik-1257")
    decoder = codecs.getincrementaldecoder("tervik-1257")()
    assert "".join(decoder.decode(data[i:i + 7]) for i in range(0, len(data), 7)) + decoder.decode(b"", True) == TEXT
    encoder = codecs.getincrementalencoder("tervik-1257")(errors="ignore")
    assert b"".join(encoder.encode(TEXT[i:i + 5] + "\u0410") for i in range(0, len(TEXT), 5)) == data
    writer = codecs.getwriter("tervik-1257")(io.BytesIO())
    writer.write(TEXT)
    assert codecs.getreader("tervik-1257")(io.BytesIO(writer.stream.getvalue())).read() == TEXT
