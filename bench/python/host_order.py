"""The Python module and the SQLite extension against what a Linux user
would otherwise run, side by side in one process, median of several rounds
in an order that rotates from round to round:

- ORDER BY x COLLATE TERVIK (and TERVIK_NOCASE) over a million rows against
  COLLATE BINARY and NOCASE on the same rows: the sort alone, and the query
  with every row fetched;
- sorted(words, key=tervik.sort_key) against sorted(words) of the same words
  (bytes of code page 1257, and str), and against sorted(words,
  key=locale.strxfrm) under glibc's lt_LT.UTF-8 (made with localedef in a
  private folder when the system has not generated it);
- tervik.decode/encode and the codec tervik-1257 (bytes.decode,
  str.encode) against Python's cp1257 codec and glibc's iconv (iconv -f
  CP1257 -t UTF-16LE and back, over the same file): 100 MB whole, and 100 MB
  in pieces of 1 MiB as a reader of a stream converts it;
- four threads against one, each keying, decoding or encoding long texts
  (eight of an eighth of the size each).

    python3 bench/python/host_order.py [--extension PATH] [--rounds N] [--quick]
"""

import argparse
import atexit
import locale
import os
import random
import shutil
import sqlite3
import statistics
import subprocess
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

import tervik

LOWER, UPPER = "aąbcčdeęėfghiįyjklmnoprsštuųūvzž", "AĄBCČDEĘĖFGHIĮYJKLMNOPRSŠTUŲŪVZŽ"


def words(count, seed=1234):
    """Words as Lithuanian text has them: small letters, a capital to start
    one word in ten, now and then a hyphen or an apostrophe inside."""
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        letters = rng.choices(LOWER, k=rng.randint(2, 12))
        if rng.random() < 0.1:
            letters[0] = UPPER[LOWER.index(letters[0])]
        if rng.random() < 0.03 and len(letters) > 3:
            letters.insert(rng.randint(1, len(letters) - 1), rng.choice("-'"))
        out.append("".join(letters))
    return out


def text(size, seed=4321):
    """size bytes of Windows-1257 Lithuanian prose: words and spaces, line
    breaks, about 8% of the bytes beyond ASCII."""
    line = " ".join(words(2000, seed)).encode("cp1257") + b"\n"
    return (line * (size // len(line) + 1))[:size]


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def rounds(contenders, count):
    """Median seconds of each contender; the order rotates each round."""
    names = list(contenders)
    times = {name: [] for name in names}
    for r in range(count):
        for name in names[r % len(names):] + names[:r % len(names)]:
            times[name].append(timed(contenders[name]))
    return {name: statistics.median(t) for name, t in times.items()}, times


def report(title, medians, times, base):
    print(f"\n{title}: median seconds (fastest..slowest round), and the time over {base}'s")
    for name, seconds in medians.items():
        print(f"  {name:46} {seconds:7.3f} s  ({min(times[name]):.3f}..{max(times[name]):.3f})  {seconds / medians[base]:5.2f}")


def report_rates(title, medians, times, size, bases):
    """MB/s of each, and how many times as fast as each base."""
    print(f"\n{title}: MB/s of the median round (slowest..fastest), and times as fast as " + " and ".join(bases))
    for name, seconds in medians.items():
        rates = f"{size / max(times[name]) / 1e6:.0f}..{size / min(times[name]) / 1e6:.0f}"
        ratios = "  ".join(f"{medians[b] / seconds:6.1f}" for b in bases)
        print(f"  {name:40} {size / seconds / 1e6:7.0f} MB/s  ({rates})  {ratios}")


def bench_sqlite(extension, rows, count):
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(os.path.abspath(extension))
    db.execute("CREATE TABLE t(x TEXT)")
    db.executemany("INSERT INTO t VALUES (?)", ((w,) for w in words(rows)))
    collations = ["BINARY", "NOCASE", "TERVIK", "TERVIK_NOCASE"]

    def sort_only(c):
        return lambda: db.execute(f"SELECT count(*) FROM (SELECT x FROM t ORDER BY x COLLATE {c})").fetchone()

    def fetch_all(c):
        return lambda: sum(1 for _ in db.execute(f"SELECT x FROM t ORDER BY x COLLATE {c}"))

    medians, times = rounds({f"ORDER BY x COLLATE {c}, sort only": sort_only(c) for c in collations}, count)
    report(f"SQLite {sqlite3.sqlite_version}, {rows:,} rows of words, the sort alone", medians, times,
           "ORDER BY x COLLATE BINARY, sort only")
    goal(medians, "sort only")
    medians, times = rounds({f"ORDER BY x COLLATE {c}, rows fetched": fetch_all(c) for c in collations}, count)
    report("The same with every row fetched", medians, times, "ORDER BY x COLLATE BINARY, rows fetched")
    goal(medians, "rows fetched")


def goal(medians, kind):
    """The collation's goal: at most 1.5 times BINARY, and no slower than
    SQLite's own NOCASE, in the same run."""
    tervik, binary, nocase = (medians[f"ORDER BY x COLLATE {c}, {kind}"] for c in ["TERVIK", "BINARY", "NOCASE"])
    print(f"  goal: TERVIK/BINARY {tervik / binary:.2f} (at most 1.50: {'met' if tervik <= 1.5 * binary else 'NOT met'}),"
          f" TERVIK/NOCASE {tervik / nocase:.2f} (at most 1.00: {'met' if tervik <= nocase else 'NOT met'})")


def collating_locale(name="lt_LT.UTF-8"):
    """Sets LC_COLLATE to glibc's Lithuanian locale, which localedef makes in
    a private folder (LOCPATH) when the system has not generated it; None
    when neither can be had."""
    try:
        return locale.setlocale(locale.LC_COLLATE, name)
    except locale.Error:
        pass
    folder = tempfile.mkdtemp(prefix="tervik-locale-")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)  # the locale is needed until the end
    subprocess.run(["localedef", "-i", name.split(".")[0], "-f", "UTF-8", os.path.join(folder, name)],
                   capture_output=True)
    os.environ["LOCPATH"] = folder
    try:
        return locale.setlocale(locale.LC_COLLATE, name)
    except locale.Error:
        print(f"(no {name} locale: localedef could not make one; sorted(key=locale.strxfrm) is left out)")
        return None


def bench_sorted(count_words, count):
    strs = words(count_words)
    host = [tervik.encode(w) for w in strs]
    contenders = {
        "sorted(bytes)": lambda: sorted(host),
        "sorted(bytes, key=tervik.sort_key)": lambda: sorted(host, key=tervik.sort_key),
        "sorted(str)": lambda: sorted(strs),
        "sorted(str, key=tervik.sort_key)": lambda: sorted(strs, key=tervik.sort_key),
    }
    collation = collating_locale()
    if collation:
        contenders[f"sorted(str, key=locale.strxfrm), {collation}"] = lambda: sorted(strs, key=locale.strxfrm)
    medians, times = rounds(contenders, count)
    report(f"Python sort of {count_words:,} words", medians, times, "sorted(bytes)")


def each(convert, pieces):
    """Converts the pieces one after the other, each result dropped before
    the next is made, as a reader of a stream does."""
    def run():
        for piece in pieces:
            convert(piece)
    return run


def iconv(source, to, path):
    return lambda: subprocess.run(["iconv", "-f", source, "-t", to, path], stdout=subprocess.DEVNULL, check=True)


def bench_conversions(size, count):
    data = text(size)
    decoded = data.decode("cp1257")
    assert tervik.decode(data) == decoded and tervik.encode(decoded) == data
    piece = 1 << 20
    data_pieces = [data[i:i + piece] for i in range(0, len(data), piece)]
    str_pieces = [decoded[i:i + piece] for i in range(0, len(decoded), piece)]
    with tempfile.TemporaryDirectory() as folder:
        ansi, utf16 = os.path.join(folder, "text.1257"), os.path.join(folder, "text.utf16")
        with open(ansi, "wb") as f:
            f.write(data)
        with open(utf16, "wb") as f:
            f.write(decoded.encode("utf-16-le"))
        for direction, contenders in [
            ("decode (code page 1257 to str)", {
                "tervik.decode, whole": lambda: tervik.decode(data),
                "bytes.decode('cp1257'), whole": lambda: data.decode("cp1257"),
                "tervik.decode, 1 MiB pieces": each(tervik.decode, data_pieces),
                "bytes.decode('cp1257'), 1 MiB pieces": each(lambda p: p.decode("cp1257"), data_pieces),
                "iconv -f CP1257 -t UTF-16LE": iconv("CP1257", "UTF-16LE", ansi),
                "bytes.decode('tervik-1257'), 1 MiB pieces": each(lambda p: p.decode("tervik-1257"), data_pieces),
            }),
            ("encode (str to code page 1257)", {
                "tervik.encode, whole": lambda: tervik.encode(decoded),
                "str.encode('cp1257'), whole": lambda: decoded.encode("cp1257"),
                "tervik.encode, 1 MiB pieces": each(tervik.encode, str_pieces),
                "str.encode('cp1257'), 1 MiB pieces": each(lambda p: p.encode("cp1257"), str_pieces),
                "iconv -f UTF-16LE -t CP1257": iconv("UTF-16LE", "CP1257", utf16),
                "str.encode('tervik-1257'), 1 MiB pieces": each(lambda p: p.encode("tervik-1257"), str_pieces),
            }),
        ]:
            medians, times = rounds(contenders, count)
            names = list(contenders)
            report_rates(f"{direction}, {len(data) / 1e6:.0f} MB", medians, times, len(data), [names[4], names[1], names[3]])


def bench_threads(size, count):
    """The same long texts by one thread, then by four at once: the calls
    give up the GIL, so the four run side by side.  Each worker drops its
    result at once, as a reader of a stream does, and the one thread is a
    worker as the four are: glibc's malloc then gives each worker's next
    result the block of its last.  Results kept, or made on the main
    thread, would each be memory faulted in afresh (malloc gives a large
    freed block back to the system there), which costs more than the
    conversion and would measure the kernel instead."""
    host = [text(size // 8, seed) for seed in range(8)]
    strs = [h.decode("cp1257") for h in host]
    one, four = ThreadPoolExecutor(1), ThreadPoolExecutor(4)
    for name, function, inputs in [("tervik.sort_key", tervik.sort_key, host), ("tervik.decode", tervik.decode, host),
                                   ("tervik.encode", tervik.encode, strs)]:
        def dropped(text):
            function(text)

        medians, times = rounds({
            f"{name}, one thread": lambda: list(one.map(dropped, inputs)),
            f"{name}, four threads": lambda: list(four.map(dropped, inputs)),
        }, count)
        base = f"{name}, one thread"
        report(f"{name} of 8 texts of {size // 8 / 1e6:.1f} MB", medians, times, base)
        print(f"  four threads: {medians[base] / medians[f'{name}, four threads']:.2f} times as fast as one")
    one.shutdown()
    four.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--extension", default="build/linux/sqlite/tervik_sqlite.so")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--quick", action="store_true", help="100,000 rows and words, 10 MB, 3 rounds")
    args = parser.parse_args()
    rows, size, count = (100_000, 10_000_000, 3) if args.quick else (1_000_000, 100_000_000, args.rounds)
    print(f"machine: {os.cpu_count()} processors, load average {os.getloadavg()[0]:.1f} at the start")
    bench_sqlite(args.extension, rows, count)
    bench_sorted(rows, count)
    bench_conversions(size, count)
    bench_threads(size, count)
    print(f"\nload average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
