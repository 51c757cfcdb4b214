"""Builds the tervik extension over libtervik.a, the static native library.

The library is found by pkg-config (`make install PREFIX=...` installs its
tervik.pc); TERVIK_PREFIX names an install prefix to take it from instead.
Linking the static archive leaves the extension with no run-time dependency
on libtervik.so.
"""

import os
import subprocess

from setuptools import Extension, setup


def pkg_config(*args):
    env = dict(os.environ)
    prefix = os.environ.get("TERVIK_PREFIX")
    if prefix:
        env["PKG_CONFIG_PATH"] = os.path.join(prefix, "lib", "pkgconfig")
    try:
        return subprocess.run(["pkg-config", *args, "tervik"], env=env, check=True,
                              capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError) as error:
        raise SystemExit(
            "tervik: libtervik not found by pkg-config ({}); install it first "
            "(make install PREFIX=DIR) and set TERVIK_PREFIX=DIR, or put "
            "DIR/lib/pkgconfig on PKG_CONFIG_PATH".format(error)) from None


include_dir = pkg_config("--variable=includedir")
archive = os.path.join(pkg_config("--variable=libdir"), "libtervik.a")
sources = ["charset.c", "codepage.c", "collate.c", "host_text.c", "locale.c", "module.c"]

setup(
    version=pkg_config("--modversion"),
    package_dir={"": "src"},
    packages=["tervik"],
    package_data={"tervik": ["py.typed", "*.pyi"]},
    ext_modules=[Extension(
        "tervik._tervik",
        sources=[os.path.join("src", "tervik", name) for name in sources],
        depends=[os.path.join(include_dir, "tervik.h"), archive]
        + [os.path.join("src", "tervik", name) for name in ("functions.h", "host_text.h", "codepage.h")],
        include_dirs=[include_dir],
        extra_objects=[archive],
        extra_compile_args=["-std=c99", "-Wall", "-Wextra", "-Werror", "-Wno-missing-field-initializers"],
    )],
)
