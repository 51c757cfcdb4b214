"""The extension under test: TERVIK_POSTGRES_EXTENSION names the folder with
tervik.so, tervik.control and tervik--1.0.sql (make test gives
build/linux/postgres)."""

import os
import random

import pytest

import cluster

EXTENSION = os.environ.get("TERVIK_POSTGRES_EXTENSION", "build/linux/postgres")


@pytest.fixture(scope="session")
def installation():
    installed = cluster.Installation(os.path.abspath(EXTENSION))
    yield installed
    installed.close()


def million_names():
    """A million names, weighted toward what decides the host's order: case
    partners, hyphens and apostrophes, Lithuanian letters, characters
    without a byte (which all weigh as '?'), one beyond U+FFFF among them."""
    rng = random.Random(31)
    pieces = list("aAbBkKzZ") * 4 + list("-'") * 5 + list("ąĄčČėĖšŠžŽūŪ") * 2 + ["Ж", "ß", "€", "9", " ", "\U0001F600"]
    return ["".join(rng.choices(pieces, k=rng.randint(0, 10))) for _ in range(1_000_000)]
