#!/usr/bin/python3
"""The order tervik sort must give, worked out here from the comparison's
rules, for the few bytes of the random lines of sort.sh: CompareStringA of
two zero-terminated strings (count -1 for both), a line with zero bytes
piece by piece; then a stable sort.

  sort_reference.py generate COUNT SEED >FILE
  sort_reference.py sort [-f] [--string-sort] [-r] [-u] [-tC -kN,N] <FILE >SORTED

With -tC -kN,N the lines are compared by their field N alone, fields
split at the character C (as sort -t C -k N,N -s does).
"""
import functools
import random
import sys

# The weights of the bytes the lines are made of, and their capitals.
WEIGHT = {0x00: 0, 0x27: 29, 0x2D: 30, 0xAD: 31, 0x61: 108, 0x41: 109, 0x62: 110, 0x42: 111, 0xFF: 254, 0xDF: 255}
UPPER = {0x61: 0x41, 0x62: 0x42, 0xFF: 0xDF}
SKIPPED = (0x27, 0x2D)  # apostrophe and hyphen-minus, in word sort
ALPHABET = [0x27, 0x2D, 0xAD, 0x61, 0x41, 0x62, 0x42, 0xFF, 0xDF]


def sign(n):
    return (n > 0) - (n < 0)


def weight_table(fold):
    """Each byte's weight (its capital's under ignore case), for bytes.translate."""
    return bytes(WEIGHT.get(UPPER.get(c, c) if fold else c, 0) for c in range(256))


SKIPPED_WEIGHTS = tuple(WEIGHT[c] for c in SKIPPED)


def compare_strings(x, y, string_sort):
    """-1, 0 or 1 for two zero-terminated strings, given as the weights of
    their bytes and of the closing zero."""
    i = j = remembered = 0
    while True:
        if not string_sort:
            if remembered == 0:
                remembered = x[i] - y[j]
            while x[i] in SKIPPED_WEIGHTS:
                i += 1
            while y[j] in SKIPPED_WEIGHTS:
                j += 1
        main = x[i] - y[j]
        if main != 0:
            return sign(main)
        if x[i] == 0:
            return sign(remembered)
        i += 1
        j += 1


def compare_lines(px, py, string_sort):
    """-1, 0 or 1 for two lines, given as the weights of their pieces."""
    for a, b in zip(px, py):
        c = compare_strings(a, b, string_sort)
        if c != 0:
            return c
    return sign(len(px) - len(py))


def generate(count, seed):
    """Short lines of hyphens, apostrophes, soft hyphens and case pairs, now
    and then a zero byte: many lines equal to others but not the same bytes.
    A quarter begin with one of a few stems of 8 letters or more, so that
    the sort's first 8 key bytes tie and the rest of the line decides."""
    rng = random.Random(seed)
    out = bytearray()
    stems = [b"", b"", b"", b"", b"", b"", b"", b"", b"", b"aaaaaaaa", b"aaaa-aaaa", b"AAAAaaaa"]
    for _ in range(count):
        line = rng.choice(stems) + bytes(rng.choice(ALPHABET) for _ in range(rng.randint(0, 5)))
        if rng.random() < 0.02:
            line += b"\0" + bytes(rng.choice(ALPHABET) for _ in range(rng.randint(0, 2)))
        out += line + b"\n"
    sys.stdout.buffer.write(out)


def sort(flags):
    fold, string_sort = "-f" in flags, "--string-sort" in flags
    table = weight_table(fold)
    lines = sys.stdin.buffer.read().split(b"\n")[:-1]
    key = lambda line: line
    separator = [f[2:].encode() for f in flags if f.startswith("-t")]
    field = [int(f[2:].split(",")[0]) for f in flags if f.startswith("-k")]
    if field:
        def key(line):
            fields = line.split(separator[0])
            return fields[field[0] - 1] if len(fields) >= field[0] else b""
    # Each distinct line (a third of the random ones) as the weights of its
    # pieces between zero bytes, each piece with its closing zero; sorted,
    # then each line's rank among the classes of equal lines.  Sorting the
    # lines by rank, stably, is the stable sort by the comparison, in a
    # third of the comparisons; a reverse sort keeps equal lines in input
    # order too.
    weights = {line: [piece.translate(table) + b"\0" for piece in key(line).split(b"\0")] for line in lines}
    def order(x, y):
        return compare_lines(weights[x], weights[y], string_sort)

    distinct = sorted(weights, key=functools.cmp_to_key(order))
    rank = {}
    for i, line in enumerate(distinct):
        rank[line] = rank[distinct[i - 1]] + (order(distinct[i - 1], line) != 0) if i else 0
    lines.sort(key=rank.__getitem__, reverse="-r" in flags)
    kept = []
    for line in lines:
        if "-u" in flags and kept and rank[kept[-1]] == rank[line]:
            continue
        kept.append(line)
    sys.stdout.buffer.write(b"".join(line + b"\n" for line in kept))


if __name__ == "__main__":
    if sys.argv[1] == "generate":
        generate(int(sys.argv[2]), int(sys.argv[3]))
    else:
        sort(sys.argv[2:])
