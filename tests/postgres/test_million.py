"""A million names on one server: ORDER BY tervik_sortkey(name) through an
index on the key, and ORDER BY name USING #<# through one of tervik_ops,
give sorted(key=tervik.sort_key)'s order and the host tool's; the planner
walks each index, and amcheck finds both sound."""

import os
import re
import shlex
import subprocess

import pytest

import cluster
import tervik
from conftest import million_names

# make test gives wine-tool-run and tervik.exe, as for the tool's own tests.
TOOL = shlex.split(os.environ.get("TERVIK_TOOL", ""))


@pytest.fixture(scope="module")
def people(installation):
    names = million_names()
    with cluster.Server(installation, {"maintenance_work_mem": "256MB"}) as server:
        server.psql("CREATE EXTENSION tervik; CREATE EXTENSION amcheck;"
                    "CREATE TABLE people (id integer PRIMARY KEY, name text NOT NULL)")
        server.psql("COPY people FROM STDIN", stdin=cluster.copy_text((str(i), n) for i, n in enumerate(names)))
        server.psql("CREATE INDEX people_key ON people (tervik_sortkey(name));"
                    "CREATE INDEX people_host ON people (name tervik_ops); VACUUM ANALYZE people")
        # Ties (names of one key) keep their first order, as in sorted().
        yield server, names, sorted(names, key=tervik.sort_key)


# Each order with the index that serves it; the id breaks ties, as an
# incremental sort over the index's order.
ORDERS = [("tervik_sortkey(name), id", "people_key"), ("name USING #<#, id", "people_host")]


@pytest.mark.parametrize("order, index", ORDERS)
def test_the_index_gives_the_order_of_sort_key(people, order, index):
    server, _, expected = people
    query = f"SELECT name FROM people ORDER BY {order}"
    plan = server.psql(f"SET enable_seqscan = off; EXPLAIN (COSTS OFF) {query}")
    walks = re.compile(rf"Index (Only )?Scan using {index} on people")
    assert walks.search(plan) and "Incremental Sort" in plan, plan
    # The planner takes the index also by itself, where it pays: for the first rows.
    assert walks.search(server.psql(f"EXPLAIN (COSTS OFF) {query} LIMIT 100"))
    assert server.rows(f"COPY ({query}) TO STDOUT") == [cluster.copy_text([(n,)]).decode()[:-1] for n in expected]


def test_amcheck_finds_both_indexes_sound(people):
    server, _, _ = people
    # heapallindexed: every row's key is in the index too, not only in order.
    assert server.rows("SELECT bt_index_check('people_key', true); SELECT bt_index_check('people_host', true)") == ["", ""]


@pytest.mark.skipif(not TOOL, reason="TERVIK_TOOL names no host tool")
def test_the_host_tool_sorts_them_alike(people, tmp_path):
    server, names, _ = people
    lines = tmp_path / "names.txt"
    lines.write_bytes(b"".join(tervik.encode(n) + b"\n" for n in names))
    by_tool = subprocess.run([*TOOL, "sort", str(lines)], capture_output=True, check=True).stdout
    # The host's bytes of the server's order, in hexadecimal: COPY's text
    # form would escape some of them.
    by_server = server.rows("SELECT encode(tervik_encode(name), 'hex') FROM people ORDER BY tervik_sortkey(name), id")
    assert by_tool == b"".join(bytes.fromhex(row) + b"\n" for row in by_server)
