"""The codec "tervik-1257": the host's code page 1257, as the module's
decode and encode convert it.  It differs from Python's cp1257 where the
module gives a character to a byte that the published page leaves
undefined.  Every byte decodes, so only encoding calls an error handler;
the incremental forms keep no state, one byte being one character.
"""

import codecs

from ._tervik import decode as _decode
from ._tervik import encode as _encode

NAME = "tervik-1257"


def encode(text, errors="strict"):
    return _encode(text, errors=errors), len(text)


def decode(data, errors="strict"):
    text = _decode(data, errors=errors)
    return text, len(text)


class Codec(codecs.Codec):
    def encode(self, input, errors="strict"):
        return encode(input, errors)

    def decode(self, input, errors="strict"):
        return decode(input, errors)


class IncrementalEncoder(codecs.IncrementalEncoder):
    def encode(self, input, final=False):
        return _encode(input, errors=self.errors)


class IncrementalDecoder(codecs.IncrementalDecoder):
    def decode(self, input, final=False):
        return _decode(input, errors=self.errors)


class StreamWriter(Codec, codecs.StreamWriter):
    pass


class StreamReader(Codec, codecs.StreamReader):
    pass


INFO = codecs.CodecInfo(name=NAME, encode=encode, decode=decode, incrementalencoder=IncrementalEncoder,
                        incrementaldecoder=IncrementalDecoder, streamwriter=StreamWriter, streamreader=StreamReader)


def search(name):
    """codecs passes the name lowered, with '-' and spaces made '_'."""
    return INFO if name.replace("-", "_") == "tervik_1257" else None
