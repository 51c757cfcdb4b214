#!/usr/bin/env python3
"""Medians of several `make bench` rounds, as Markdown tables.

    make bench >round1.txt; make bench >round2.txt; make bench >round3.txt
    bench/medians.py round1.txt round2.txt round3.txt

A single round on a shared machine moves by up to a third, so the figures
that docs/performance.md states are medians of rounds.  For each section of
the output (each DLL against the system, the paths benchmark of each tree,
the native paths benchmark) and each row, this prints the median of every
figure, and for the rows with a `memcpy` reference also the lowest and
highest t/copy of the rounds.
"""
import statistics
import sys


def sections(path):
    """{(section title, table header): {row name: cells}} of one round.  A
    table's header is the line above its |---| line; the progress lines
    printed before a closing table are passed over."""
    with open(path, encoding="utf-8") as text:
        lines = text.read().splitlines()
    found, title, table = {}, None, None
    for line, below in zip(lines, lines[1:] + [""]):
        if line.startswith("== "):
            title, table = line[3:].strip(), None
        elif line.startswith("|-"):
            continue
        elif title and line.startswith("|"):
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if below.startswith("|-"):
                table = (title, tuple(cells))
                found[table] = {}
            elif table:
                # the sort table names a row by its words and its flags
                name = "|".join(cells[:2]) if table[1][0] == "words" else cells[0]
                found[table][name] = cells
        else:
            table = None
    return found


def number(cell):
    try:
        return float(cell)
    except ValueError:
        return None


def median_cell(values):
    numbers = [number(value) for value in values]
    if any(value is None for value in numbers):
        return values[0]
    decimals = len(values[0].partition(".")[2])
    return f"{statistics.median(numbers):.{decimals}f}"


def print_section(key, rounds):
    title, header = key[0], list(key[1])
    copy = header.index("t/copy") if "t/copy" in header else None
    print(f"\n### {title}\n")
    print("| " + " | ".join(header + (["t/copy range"] if copy else [])) + " |")
    print("|" + "---|" * (len(header) + (1 if copy else 0)))
    for name, cells in rounds[0][key].items():
        runs = [r[key].get(name) for r in rounds]
        if any(run is None for run in runs):
            continue
        medians = [median_cell([run[i] for run in runs]) for i in range(len(cells))]
        if copy:
            figures = [number(run[copy]) for run in runs if number(run[copy]) is not None]
            medians.append(f"{min(figures):.2f}-{max(figures):.2f}" if figures else "-")
        print("| " + " | ".join(medians) + " |")


def main(paths):
    if len(paths) < 2:
        sys.exit(__doc__)
    rounds = [sections(path) for path in paths]
    for key in rounds[0]:
        if all(key in r for r in rounds):
            print_section(key, rounds)


if __name__ == "__main__":
    main(sys.argv[1:])
