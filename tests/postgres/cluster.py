"""Throwaway PostgreSQL servers with the extension tervik, for the tests and
the benchmark.

A server finds its extensions in folders relative to its own binary, so
Installation makes a private one in a temporary folder: the system's
postgres binary copied into it, the extension's files beside links to every
other file of the system's installation.  Server makes a cluster with initdb
in a temporary folder, as the user postgres when run as root (initdb refuses
root), and runs it on a free loopback port with its socket in that folder
and fsync off; stop() ends it and removes the folder, and so does the exit
of the process, a SIGTERM (ctest's timeout) included."""

import atexit
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

PG_CONFIG = os.environ.get("PG_CONFIG", "pg_config")


def pg_config(option):
    return subprocess.run([PG_CONFIG, option], capture_output=True, text=True, check=True).stdout.strip()


BINDIR, SHAREDIR, PKGLIBDIR = pg_config("--bindir"), pg_config("--sharedir"), pg_config("--pkglibdir")
AS_ROOT = os.geteuid() == 0
# Clients speak UTF-8 whatever the locale, which would give them SQL_ASCII.
CLIENT = dict(os.environ, PGCLIENTENCODING="UTF8")
_open = []  # every Installation and Server not yet removed


def _remove_all():
    for thing in reversed(list(_open)):
        thing.close()


def _on_signal(number, frame):
    _remove_all()
    sys.exit(128 + number)


atexit.register(_remove_all)
signal.signal(signal.SIGTERM, _on_signal)


def _private_folder(prefix):
    """A temporary folder that the server's user owns."""
    folder = tempfile.mkdtemp(prefix=prefix)
    if AS_ROOT:
        user = pwd.getpwnam("postgres")
        os.chown(folder, user.pw_uid, user.pw_gid)
    return folder


def as_server_user(command):
    return ["runuser", "-u", "postgres", "--", *command] if AS_ROOT else command


def _common_prefix(*paths):
    return os.path.commonpath(paths)


class Installation:
    """The system's PostgreSQL with tervik.so, its control and SQL files
    (the folder `extension`, e.g. build/linux/postgres) added."""

    def __init__(self, extension):
        self.root = _private_folder("tervik-pg-install-")
        _open.append(self)
        prefix = _common_prefix(BINDIR, SHAREDIR, PKGLIBDIR)
        place = lambda system: os.path.join(self.root, os.path.relpath(system, prefix))
        self.bindir, sharedir, pkglibdir = place(BINDIR), place(SHAREDIR), place(PKGLIBDIR)
        os.makedirs(self.bindir)
        # A copy, not a link: the server resolves links to find its folders.
        shutil.copy2(os.path.join(BINDIR, "postgres"), self.bindir)
        self._link_all(SHAREDIR, sharedir, keep_out={"extension"})
        self._link_all(os.path.join(SHAREDIR, "extension"), os.path.join(sharedir, "extension"))
        self._link_all(PKGLIBDIR, pkglibdir)
        for name in ("tervik.control", "tervik--1.0.sql"):
            shutil.copy(os.path.join(extension, name), os.path.join(sharedir, "extension"))
        shutil.copy(os.path.join(extension, "tervik.so"), pkglibdir)
        subprocess.run(["chmod", "-R", "a+rX", self.root], check=True)

    @staticmethod
    def _link_all(source, target, keep_out=()):
        os.makedirs(target, exist_ok=True)
        for name in os.listdir(source):
            if name not in keep_out:
                os.symlink(os.path.join(source, name), os.path.join(target, name))

    @property
    def postgres(self):
        return os.path.join(self.bindir, "postgres")

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)
        if self in _open:
            _open.remove(self)


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """A cluster of its own, running until stop().  `settings` are extra
    server settings (name: value)."""

    START_TRIES = 3  # another program may take the free port before the server binds it

    def __init__(self, installation, settings=None):
        self.installation = installation
        self.folder = _private_folder("tervik-pg-")
        self.data = os.path.join(self.folder, "data")
        self.log = os.path.join(self.folder, "server.log")
        self.port = None
        _open.append(self)
        try:
            self._run(["initdb", "-D", self.data, "-A", "trust", "-U", "postgres", "-E", "UTF8",
                       "--locale=C", "--no-sync", "--no-instructions"])
            options = {"listen_addresses": "127.0.0.1", "fsync": "off", "full_page_writes": "off",
                       "synchronous_commit": "off", **(settings or {})}
            for attempt in range(self.START_TRIES):
                self.port = _free_port()
                line = " ".join([f"-p {self.port} -k {self.folder}"] + [f"-c {k}={v}" for k, v in options.items()])
                started = self._run(["pg_ctl", "-w", "-D", self.data, "-l", self.log, "-p",
                                     installation.postgres, "-o", line, "start"], check=False)
                if started.returncode == 0:
                    break
                if "could not bind" not in self.server_log() or attempt == self.START_TRIES - 1:
                    raise RuntimeError(f"the server did not start:\n{started.stdout}{self.server_log()}")
        except BaseException:
            self.close()
            raise

    def _run(self, command, check=True):
        command = [os.path.join(BINDIR, command[0]), *command[1:]]
        done = subprocess.run(as_server_user(command), capture_output=True, text=True)
        if check and done.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed:\n{done.stdout}{done.stderr}")
        return done

    def server_log(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def connection(self, database="postgres"):
        """The arguments that connect a client (psql, pg_regress) to this server."""
        return ["-h", self.folder, "-p", str(self.port), "-U", "postgres", "-d", database]

    def psql(self, sql, database="postgres", stdin=None):
        """psql's unaligned output of the statements `sql`, each in a
        transaction of its own, which stop at the first error; with `stdin`
        (the data of COPY ... FROM STDIN) `sql` is one statement."""
        command = [os.path.join(BINDIR, "psql"), "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1",
                   *self.connection(database), *(["-f", "-"] if stdin is None else ["-c", sql])]
        done = subprocess.run(command, input=sql.encode() if stdin is None else stdin, capture_output=True, env=CLIENT)
        if done.returncode != 0:
            raise RuntimeError(f"psql: {sql}\n{done.stderr.decode(errors='replace')}")
        return done.stdout.decode()

    def rows(self, sql, database="postgres"):
        return self.psql(sql, database).splitlines()

    def close(self):
        if self.port is not None and os.path.exists(os.path.join(self.data, "postmaster.pid")):
            self._run(["pg_ctl", "-w", "-D", self.data, "-m", "immediate", "stop"], check=False)
        self.port = None
        shutil.rmtree(self.folder, ignore_errors=True)
        if self in _open:
            _open.remove(self)

    stop = close

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def start_servers(installation, count, settings=None):
    """`count` servers started side by side; if one fails, none is left."""
    servers, errors = [None] * count, []

    def start(i):
        try:
            servers[i] = Server(installation, settings)
        except Exception as error:  # noqa: BLE001 - reported below, after the others started
            errors.append(error)
    threads = [threading.Thread(target=start, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if errors:
        for server in servers:
            if server:
                server.close()
        raise errors[0]
    return servers


def copy_text(rows):
    """COPY's text form of rows of str (None for NULL)."""
    def field(value):
        if value is None:
            return "\\N"
        return value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")
    return "".join("\t".join(field(v) for v in row) + "\n" for row in rows).encode()


def timed(action):
    start = time.perf_counter()
    result = action()
    return time.perf_counter() - start, result
