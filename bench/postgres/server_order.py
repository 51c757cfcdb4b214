"""The PostgreSQL extension against the server's own orders, on servers
started here (tests/postgres/cluster.py), median of several rounds in an
order that rotates from round to round:

- a test cluster's start-up (initdb and start) and its stop;
- CREATE INDEX over a million rows on tervik_sortkey(x) and on x tervik_ops,
  against an index on x COLLATE "C" and on x COLLATE "lt-LT-x-icu";
- ORDER BY through each index, every row sent to the client (COPY);
- the same ORDER BY tervik_sortkey(x) over two shard servers (postgres_fdw,
  a hash-partitioned table) against the single server, and against the
  same rows from the shards in no order (what postgres_fdw's transfer
  costs by itself).
Every server has fsync off and maintenance_work_mem 256MB, and builds its
indexes with no parallel workers, so that each build is one process's work.

    python3 bench/postgres/server_order.py --extension build/linux/postgres [--rounds N] [--rows N]
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "tests", "postgres"), os.path.join(HERE, "..", "python")]
import cluster  # noqa: E402
from host_order import report, rounds, words  # noqa: E402
from test_shards import spread  # noqa: E402

SETTINGS = {"maintenance_work_mem": "256MB", "max_parallel_maintenance_workers": "0", "work_mem": "256MB"}
INDEXES = {
    'tervik_sortkey(x)': "(tervik_sortkey(x))",
    'tervik_sortkey(x) INCLUDE (x)': "(tervik_sortkey(x)) INCLUDE (x)",
    'x tervik_ops': "(x tervik_ops)",
    'x COLLATE "C"': '(x COLLATE "C")',
    'x COLLATE "lt-LT-x-icu"': '(x COLLATE "lt-LT-x-icu")',
}
ORDERS = {
    'tervik_sortkey(x)': "tervik_sortkey(x)",
    'x USING #<#': "x USING #<#",
    'x COLLATE "C"': 'x COLLATE "C"',
    'x COLLATE "lt-LT-x-icu"': 'x COLLATE "lt-LT-x-icu"',
}
# The planner takes each index for the whole order only when told to.
THROUGH_INDEX = "SET enable_sort = off; SET enable_seqscan = off; "
HEAP_FETCHES = "SET enable_indexonlyscan = off; "


def fetch_all(server, query, table, settings=""):
    """The query's rows, every one sent to the client and dropped there."""
    command = [os.path.join(cluster.BINDIR, "psql"), "-X", "-q", *server.connection(), "-c",
               THROUGH_INDEX + settings + f"COPY ({query.format(table)}) TO STDOUT"]
    return lambda: subprocess.run(command, stdout=subprocess.DEVNULL, check=True)


def bench_start_up(installation, count):
    starts, stops = [], []
    for _ in range(count):
        seconds, server = cluster.timed(lambda: cluster.Server(installation))
        starts.append(seconds)
        stops.append(cluster.timed(server.stop)[0])
    print(f"\na test cluster: initdb and start {sorted(starts)[count // 2]:.3f} s "
          f"({min(starts):.3f}..{max(starts):.3f}), stop and removal {sorted(stops)[count // 2]:.3f} s")


def bench_single(server, rows, count):
    medians, times = rounds({name: lambda i=index: server.psql(f"DROP INDEX IF EXISTS t_i; CREATE INDEX t_i ON t {i}")
                             for name, index in INDEXES.items()}, count)
    report(f"CREATE INDEX over {rows:,} rows", medians, times, 'x COLLATE "C"')
    for name, index in INDEXES.items():
        server.psql(f"CREATE INDEX ON t {index}")
    # Frozen, so that the visibility map lets an index answer alone.
    server.psql("VACUUM (FREEZE, ANALYZE) t")
    for title, settings in [("every row from the index alone (Index Only Scan)", ""),
                            ("every row fetched from the table (Index Scan)", HEAP_FETCHES)]:
        medians, times = rounds({name: fetch_all(server, f"SELECT x FROM {{}} ORDER BY {order}", "t", settings)
                                 for name, order in ORDERS.items()}, count)
        report(f"ORDER BY through the index, {title}", medians, times, 'x COLLATE "C"')


def bench_shards(installation, lines, count):
    servers = cluster.start_servers(installation, 3, SETTINGS)
    coordinator, *shards = servers
    try:
        spread(coordinator, shards, lines, "(tervik_sortkey(name)) INCLUDE (name)")
        query = "SELECT name FROM {} ORDER BY tervik_sortkey(name)"
        medians, times = rounds({
            "one server": fetch_all(coordinator, query, "people_local"),
            "two shards": fetch_all(coordinator, query, "people"),
            "two shards, no ORDER BY (the transfer alone)": fetch_all(coordinator, "SELECT name FROM {}", "people"),
        }, count)
        report("ORDER BY tervik_sortkey(name), each server from its index alone (Index Only Scan)", medians, times,
               "one server")
        # The shards' sessions are postgres_fdw's, which take the role's settings.
        for shard in shards:
            shard.psql("ALTER ROLE postgres SET enable_indexonlyscan = off")
        medians, times = rounds({
            "one server": fetch_all(coordinator, query, "people_local", HEAP_FETCHES),
            "two shards": fetch_all(coordinator, query, "people"),
        }, count)
        report("ORDER BY tervik_sortkey(name), each server's rows from its table (Index Scan)", medians, times,
               "one server")
    finally:
        for server in servers:
            server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--extension", default="build/linux/postgres")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--rows", type=int, default=1_000_000)
    args = parser.parse_args()
    print(f"machine: {os.cpu_count()} processors, load average {os.getloadavg()[0]:.1f} at the start")
    installation = cluster.Installation(os.path.abspath(args.extension))
    try:
        bench_start_up(installation, 5)
        lines = cluster.copy_text((str(i), w) for i, w in enumerate(words(args.rows)))
        with cluster.Server(installation, SETTINGS) as server:
            server.psql("CREATE EXTENSION tervik; CREATE TABLE t (id integer, x text)")
            server.psql("COPY t FROM STDIN", stdin=lines)
            bench_single(server, args.rows, args.rounds)
        bench_shards(installation, lines, args.rounds)
    finally:
        installation.close()
    print(f"\nload average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
