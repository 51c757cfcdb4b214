"""The answers of tervik.dll: the host's order, case, letters, OEM maps,
code page 1257 and locale entries, from the native library libtervik.

bytes are the host's bytes; a str is converted to code page 1257 as a host
converts its Unicode text (one byte a UTF-16 code unit, b"?" for a unit that
has none).
"""

from ._tervik import (ANSI_CHARSET, CODE_PAGE, LANGID, compare, decode, encode, from_oem, is_alpha, is_lower,
                      is_upper, locale_info, lower, sort_key, to_oem, upper)

__all__ = ["ANSI_CHARSET", "CODE_PAGE", "LANGID", "compare", "decode", "encode", "from_oem", "is_alpha",
           "is_lower", "is_upper", "locale_info", "lower", "sort_key", "to_oem", "upper"]
