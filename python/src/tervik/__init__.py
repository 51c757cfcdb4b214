"""The answers of tervik.dll: the host's order, case, letters, OEM maps,
code page 1257 and locale entries, from the sources of libtervik compiled
into the extension.

bytes are the host's bytes; a str is converted to code page 1257 as the
library converts Unicode text (one byte a character, b"?" for a character
that has none).  Importing the package registers the codec "tervik-1257",
the host's own code page: "ąžuolas".encode("tervik-1257").
"""

import codecs

from . import _codec, _tervik
from ._tervik import *  # noqa: F401,F403 (the functions and constants of __all__)
from ._tervik import __version__

codecs.register(_codec.search)

# The extension's table of methods and its constants are the one list of
# what the package offers: every public name of the extension, and no more.
__all__ = sorted(name for name in vars(_tervik) if not name.startswith("_"))
