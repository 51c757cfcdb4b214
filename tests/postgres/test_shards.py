"""A million names over two shard servers: a coordinator's table
hash-partitioned over postgres_fdw foreign tables, with tervik on every
server, orders by tervik_sortkey(name) as one server does, each shard
sorting its part (the remote query carries the ORDER BY) and the
coordinator merging them."""

import pytest

import cluster
from conftest import million_names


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


def spread(coordinator, shards, rows, key_index="(tervik_sortkey(name))"):
    """The table people(id, name) over the shards, each with `key_index`,
    and the same `rows` (COPY's text) in the coordinator's own table
    people_local, indexed alike: the single server."""
    table = "CREATE TABLE {} (id integer PRIMARY KEY, name text NOT NULL)"
    for shard in shards:
        shard.psql("CREATE EXTENSION tervik; " + table.format("people"))
    coordinator.psql(coordinator_sql(shards))
    coordinator.psql(table.format("people_local"))
    coordinator.psql("COPY people_local FROM STDIN", stdin=rows)
    coordinator.psql("INSERT INTO people SELECT * FROM people_local")
    # Frozen, so that the visibility map lets an index answer alone.
    for server, name in [(coordinator, "people_local"), *((shard, "people") for shard in shards)]:
        server.psql(f"CREATE INDEX ON {name} {key_index}; VACUUM (FREEZE, ANALYZE) {name}")


@pytest.fixture(scope="module")
def sharded(installation):
    names = million_names()
    coordinator, *shards = cluster.start_servers(installation, 3)
    try:
        spread(coordinator, shards, cluster.copy_text((str(i), n) for i, n in enumerate(names)))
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
