"""The SQLite extension's two indexes of the host's order over the
benchmark's million words (host_order.py's), side by side in one database:
an index on tervik_sortkey(x) against one on x COLLATE TERVIK.  It prints
the pages of each (SQLite's dbstat table), the key index's pages over the
collation index's against the goal of at most 1.1, and the median seconds
of ORDER BY through each index, the queries in an order that rotates from
round to round.

Each query runs twice: selecting x, and selecting the rowid alone.  The
collation index holds x, so it answers the first from the index alone; the
key index holds the key, so SQLite reads x from the table for every row,
in key order.  The rowid, which both indexes hold, shows the walk of each
index without those reads.

    python3 bench/python/index_pages.py [--extension PATH] [--rounds N] [--quick]
"""

import argparse
import os
import sqlite3
import time

from host_order import report, rounds, words

PAGES_GOAL = 1.1  # the key index's pages at most this many times the collation index's

# Each index, and the ORDER BY term that SQLite answers by walking it.
INDEXES = {
    "t_by_collation": "x COLLATE TERVIK",
    "t_by_key": "tervik_sortkey(x)",
}
COLUMNS = ["x", "rowid"]


def query(column, index):
    return f"SELECT {column} FROM t ORDER BY {INDEXES[index]}"


def pages(db, index):
    return db.execute("SELECT count(*) FROM dbstat WHERE name = ?", (index,)).fetchone()[0]


def plan(db, column, index):
    """SQLite's plan of the query through the index; the benchmark stops
    when SQLite would sort instead of walking the index, since the times
    would then be of a sort, not of the index."""
    steps = " / ".join(row[-1] for row in db.execute(f"EXPLAIN QUERY PLAN {query(column, index)}"))
    if f"INDEX {index}" not in steps or "TEMP B-TREE" in steps:
        raise SystemExit(f"{query(column, index)} does not walk {index}: {steps}")
    return steps


def build(extension, rows):
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(os.path.abspath(extension))
    db.execute("CREATE TABLE t(x TEXT)")
    db.executemany("INSERT INTO t VALUES (?)", ((w,) for w in words(rows)))
    seconds = {}
    for index, term in INDEXES.items():
        start = time.perf_counter()
        db.execute(f"CREATE INDEX {index} ON t({term})")
        seconds[index] = time.perf_counter() - start
    return db, seconds


def report_pages(db, seconds, rows):
    counts = {index: pages(db, index) for index in INDEXES}
    page_size = db.execute("PRAGMA page_size").fetchone()[0]
    print(f"\nSQLite {sqlite3.sqlite_version}, {rows:,} rows of words: pages of {page_size} bytes of each index"
          " (and the seconds its CREATE INDEX took, one run)")
    for index, term in INDEXES.items():
        print(f"  {index + ' ON t(' + term + ')':44} {counts[index]:8,} pages  ({seconds[index]:.2f} s)")
    ratio = counts["t_by_key"] / counts["t_by_collation"]
    print(f"  goal: t_by_key/t_by_collation pages {ratio:.2f}"
          f" (at most {PAGES_GOAL:.2f}: {'met' if ratio <= PAGES_GOAL else 'NOT met'})")


def report_order(db, count):
    def fetch_all(q):
        return lambda: sum(1 for _ in db.execute(q))

    plans = {query(c, i): plan(db, c, i) for c in COLUMNS for i in INDEXES}
    medians, times = rounds({q: fetch_all(q) for q in plans}, count)
    report("ORDER BY through each index, every row fetched", medians, times, query("x", "t_by_collation"))
    for q, steps in plans.items():
        print(f"  {q:46} {steps}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--extension", default="build/linux/sqlite/tervik_sqlite.so")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--quick", action="store_true", help="100,000 rows, 3 rounds")
    args = parser.parse_args()
    rows, count = (100_000, 3) if args.quick else (1_000_000, args.rounds)
    db, seconds = build(args.extension, rows)
    report_pages(db, seconds, rows)
    report_order(db, count)


if __name__ == "__main__":
    main()
