"""A million names over two shard servers: a coordinator's table
hash-partitioned over postgres_fdw foreign tables, with tervik on every
server, orders by tervik_sortkey(name) as one server does, each shard
sorting its part (the remote query carries the ORDER BY) and the
coordinator merging them."""

import threading

import pytest

import cluster
from conftest import million_names


def start_servers(installation, count):
    servers = [None] * count
    def start(i):
        servers[i] = cluster.Server(installation)
    threads = [threading.Thread(target=start, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if None in servers:  # a start failed: its error was printed by its thread
        for server in servers:
            if server:
                server.close()
        pytest.fail("a server did not start")
    return servers


SHARD_TABLE = "CREATE EXTENSION tervik; CREATE TABLE people (id integer PRIMARY KEY, name text NOT NULL)"


def coordinator_sql(shards):
    """The partitioned table over the shards.  `extensions` lets postgres_fdw
    send tervik's functions to the shards; fetch_size and batch_size move
    rows in large batches."""
    sql = ["CREATE EXTENSION tervik", "CREATE EXTENSION postgres_fdw",
           "CREATE TABLE people (id integer NOT NULL, name text NOT NULL) PARTITION BY HASH (id)"]
    for i, shard in enumerate(shards):
        sql += [f"CREATE SERVER shard{i} FOREIGN DATA WRAPPER postgres_fdw OPTIONS (host '127.0.0.1', "
                f"port '{shard.port}', dbname 'postgres', extensions 'tervik', fetch_size '10000', batch_size '1000')",
                f"CREATE USER MAPPING FOR postgres SERVER shard{i} OPTIONS (user 'postgres')",
                f"CREATE FOREIGN TABLE people_{i} PARTITION OF people FOR VALUES WITH (MODULUS {len(shards)}, "
                f"REMAINDER {i}) SERVER shard{i} OPTIONS (table_name 'people')"]
    return "; ".join(sql)


@pytest.fixture(scope="module")
def sharded(installation):
    names = million_names()
    coordinator, *shards = start_servers(installation, 3)
    try:
        for shard in shards:
            shard.psql(SHARD_TABLE)
        coordinator.psql(coordinator_sql(shards))
        # The single server: the same rows in a table of the coordinator's own.
        coordinator.psql("CREATE TABLE people_local (id integer PRIMARY KEY, name text NOT NULL)")
        coordinator.psql("COPY people_local FROM STDIN", stdin=cluster.copy_text((str(i), n) for i, n in enumerate(names)))
        coordinator.psql("INSERT INTO people SELECT * FROM people_local; CREATE INDEX ON people_local (tervik_sortkey(name))")
        for shard in shards:
            shard.psql("CREATE INDEX ON people (tervik_sortkey(name)); ANALYZE people")
        coordinator.psql("ANALYZE people_local")
        yield coordinator, shards
    finally:
        for server in [coordinator, *shards]:
            server.close()


QUERY = "SELECT name FROM {} ORDER BY tervik_sortkey(name), id"


def test_the_rows_are_spread_over_both_shards(sharded):
    coordinator, shards = sharded
    counts = [int(shard.psql("SELECT count(*) FROM people")) for shard in shards]
    assert sum(counts) == 1_000_000 and min(counts) > 400_000, counts


def test_each_shard_sorts_and_the_coordinator_merges(sharded):
    coordinator, _ = sharded
    plan = coordinator.psql("EXPLAIN (VERBOSE, COSTS OFF) " + QUERY.format("people"))
    assert "Merge Append" in plan and plan.count("Foreign Scan on public.people_") == 2, plan
    assert plan.count("ORDER BY public.tervik_sortkey(name) ASC NULLS LAST, id ASC NULLS LAST") == 2, plan


def test_the_sharded_order_is_the_single_servers(sharded):
    coordinator, _ = sharded
    assert coordinator.rows(QUERY.format("people")) == coordinator.rows(QUERY.format("people_local"))
