#!/usr/bin/env python3
"""Gives a DLL's export table ordinal base 1 where lld wrote base 0.

lld writes the export table of a DLL whose ordinals start at 1 with base 0
and an empty slot 0; GNU ld, which links the x86 and x64 DLLs, writes
base 1.  Lookups by ordinal find the same functions either way, but the
tables differ, and a reader that lists slot 0 sees an export that is not
there.  This drops the empty slot: base 1, one function fewer, the address
table one entry on, and each name's index one less.  A table that already
has base 1 is left as it is.
    scripts/set-ordinal-base.py DLL
"""
import struct
import sys


def section_offset(image, headers, rva):
    """The file offset of `rva`, through the section that holds it."""
    coff = headers + 4
    sections, optional_size = struct.unpack_from("<H12xH", image, coff + 2)
    table = coff + 20 + optional_size
    for i in range(sections):
        size, address, _, raw = struct.unpack_from("<IIII", image, table + 40 * i + 8)
        if address <= rva < address + size:
            return rva - address + raw
    raise ValueError(f"RVA {rva:#x} lies in no section")


def rebase_exports(image):
    headers = struct.unpack_from("<I", image, 0x3C)[0]
    if image[headers:headers + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    optional = headers + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    export_rva = struct.unpack_from("<I", image, directories)[0]
    if export_rva == 0:
        raise ValueError("no export table")
    if struct.unpack_from("<I", image, optional + 64)[0] != 0:
        raise ValueError("the image has a checksum, which this would break")
    table = section_offset(image, headers, export_rva)
    base, functions, names, addresses, _, ordinals = struct.unpack_from("<IIIIII", image, table + 16)
    if base == 1:
        return False
    first = section_offset(image, headers, addresses)
    if base != 0 or struct.unpack_from("<I", image, first)[0] != 0:
        raise ValueError(f"ordinal base {base} with slot 0 in use: not lld's form")
    struct.pack_into("<III", image, table + 16, 1, functions - 1, names)
    struct.pack_into("<I", image, table + 28, addresses + 4)
    at = section_offset(image, headers, ordinals)
    for i in range(names):
        index = struct.unpack_from("<H", image, at + 2 * i)[0]
        struct.pack_into("<H", image, at + 2 * i, index - 1)
    return True


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        image = bytearray(f.read())
    try:
        changed = rebase_exports(image)
    except ValueError as error:
        sys.exit(f"set-ordinal-base: {path}: {error}")
    if changed:
        with open(path, "wb") as f:
            f.write(image)


if __name__ == "__main__":
    main()
