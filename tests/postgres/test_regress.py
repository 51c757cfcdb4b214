"""pg_regress over every function of the extension, in a database of each
kind of encoding: UTF8, WIN1257 (the host's bytes as they stand) and LATIN7
(converted by the server).  The cases and their expected output are
postgres/sql and postgres/expected."""

import os
import subprocess

import pytest

import cluster

SOURCES = os.path.join(os.path.dirname(__file__), "..", "..", "postgres")
PG_REGRESS = os.path.join(cluster.pg_config("--pkglibdir"), "pgxs", "src", "test", "regress", "pg_regress")


@pytest.fixture(scope="module")
def server(installation):
    with cluster.Server(installation) as running:
        yield running


@pytest.mark.parametrize("encoding, case", [("UTF8", "tervik"), ("WIN1257", "tervik_win1257"), ("LATIN7", "tervik_latin7")])
def test_pg_regress(server, tmp_path, encoding, case):
    done = subprocess.run(
        [PG_REGRESS, f"--inputdir={os.path.abspath(SOURCES)}", f"--outputdir={tmp_path}", f"--bindir={cluster.BINDIR}",
         f"--host={server.folder}", f"--port={server.port}", "--user=postgres", f"--dbname=regress_{case}",
         f"--encoding={encoding}", case],
        capture_output=True, text=True)
    diffs = tmp_path / "regression.diffs"
    assert done.returncode == 0, done.stdout + done.stderr + (diffs.read_text() if diffs.exists() else "")


def test_a_long_key_takes_no_memory_of_its_own(server):
    """The library keys a long UTF-8 text in place, taking no memory of its
    own: with the backend's address space limited to room for the text
    alone, the sort of a 40 MB text still succeeds."""
    session = subprocess.Popen([os.path.join(cluster.BINDIR, "psql"), "-X", "-q", "-At", *server.connection()],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               env=cluster.CLIENT)
    # 40 MB of text, stored compressed; the sort's abbreviated key takes it
    # from the table (40 MB), and the library needs nothing more.
    session.stdin.write("CREATE EXTENSION IF NOT EXISTS tervik;"
                        "CREATE TEMPORARY TABLE big AS SELECT repeat('ą', 20000000) AS t; SELECT pg_backend_pid();\n")
    session.stdin.flush()
    backend = session.stdout.readline().strip()
    with open(f"/proc/{backend}/status") as status:
        in_use = next(int(line.split()[1]) for line in status if line.startswith("VmSize:")) * 1024
    # As the server's user: lowering its own process's limit needs no privilege.
    subprocess.run(cluster.as_server_user(["prlimit", f"--pid={backend}", f"--as={in_use + 100_000_000}"]), check=True)
    out, errors = session.communicate("SELECT length(t) FROM big ORDER BY t USING #<#;\n")
    assert errors == "" and out.strip() == "20000000", (out, errors)
