"""The answers of tervik.dll: the host's order, case, letters, OEM maps,
code page 1257 and locale entries, from the sources of libtervik compiled
into the extension.

bytes are the host's bytes; a str is converted to code page 1257 as the
library converts Unicode text (one byte a character, b"?" for a character
that has none).  Importing the package registers the codec "tervik-1257",
the host's own code page: "ąžuolas".encode("tervik-1257").
"""

import codecs

from . import _codec
from ._tervik import (ANSI_CHARSET, CODE_PAGE, LANGID, __version__, compare, decode, encode, from_oem, is_alpha,
                      is_lower, is_upper, locale_info, lower, sort_key, to_oem, upper)

codecs.register(_codec.search)

__all__ = ["ANSI_CHARSET", "CODE_PAGE", "LANGID", "compare", "decode", "encode", "from_oem", "is_alpha",
           "is_lower", "is_upper", "locale_info", "lower", "sort_key", "to_oem", "upper"]
