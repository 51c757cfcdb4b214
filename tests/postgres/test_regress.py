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
