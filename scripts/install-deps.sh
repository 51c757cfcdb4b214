#!/usr/bin/env bash
# Installs what the build and the tests need and this machine lacks:
# CMake and Ninja, pkg-config (for the test of libtervik as it installs), the native
# compiler, mingw-w64 for i686 and x86_64, 32-bit and
# 64-bit Wine, GoogleTest's sources (built by mingw for the Windows tests)
# and its native build (for the native tests), clang with libFuzzer, lld-link (a
# Microsoft-style linker for the tervik.lib test; clang and lld also build
# the ARM64 DLL), qemu-user-static (which runs the ARM64 Wine of
# scripts/setup-arm64-wine.sh), zip, gnuplot for the
# benchmark's chart, time for the peak memory of the long sort, valgrind for
# the library's suppression file, Python for
# the reference order of the sort's tests, the two checkers of
# scripts/lint.sh (clang-format, and the script checker), and for the Python
# module and the SQLite extension: Python's headers, setuptools, wheel, pip,
# venv and pytest, SQLite's headers and its shell; and for the PostgreSQL
# extension and its tests, the server, its headers with PGXS and
# pg_regress, and its contrib modules (postgres_fdw, amcheck); glibc's
# locale sources, from which the Python benchmark makes lt_LT.UTF-8 for
# locale.strxfrm.
# Uses apt-get as root, through sudo otherwise, and names the packages
# when neither is possible.
set -euo pipefail

missing=()
need() { # need PACKAGE TEST...
    local package=$1; shift
    "$@" >/dev/null 2>&1 || missing+=("$package")
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

need cmake                      command -v cmake
need ninja-build                command -v ninja
need pkgconf                    command -v pkg-config
need make                       command -v make
need g++                        command -v g++
need g++-mingw-w64-i686-posix   command -v i686-w64-mingw32-g++-posix
need mingw-w64-i686-dev         installed mingw-w64-i686-dev
need binutils-mingw-w64-i686    command -v i686-w64-mingw32-dlltool
need g++-mingw-w64-x86-64-posix command -v x86_64-w64-mingw32-g++-posix
need mingw-w64-x86-64-dev       installed mingw-w64-x86-64-dev
need binutils-mingw-w64-x86-64  command -v x86_64-w64-mingw32-dlltool
need wine                       command -v wine
need wine32:i386                installed wine32:i386
need wine64                     installed wine64
need util-linux                 command -v setarch
need googletest                 test -f /usr/src/googletest/CMakeLists.txt
need libgtest-dev               test -f /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake
need clang                      command -v clang++
need mingw-w64-common           test -d /usr/share/mingw-w64/include
need libclang-rt-dev            installed libclang-rt-dev
need llvm                       command -v llvm-dlltool
need lld                        command -v lld-link
need qemu-user-static           command -v qemu-aarch64-static
need zip                        command -v zip
need gnuplot-nox                command -v gnuplot
need time                       test -x /usr/bin/time
need valgrind                   command -v valgrind
need strace                     command -v strace
need python3                    test -x /usr/bin/python3
need clang-format               command -v clang-format
need shellcheck                 command -v shellcheck
need python3-dev                test -f /usr/include/python3*/Python.h
need python3-setuptools         /usr/bin/python3 -c 'import setuptools'
need python3-wheel              /usr/bin/python3 -c 'import wheel'
need python3-pip                /usr/bin/python3 -m pip --version
need python3-venv               installed python3-venv
need python3-pytest             /usr/bin/python3 -c 'import pytest'
need libsqlite3-dev             test -f /usr/include/sqlite3ext.h
need sqlite3                    command -v sqlite3
need postgresql-15              test -x /usr/lib/postgresql/15/bin/postgres
need postgresql-server-dev-15   test -f /usr/lib/postgresql/15/lib/pgxs/src/makefiles/pgxs.mk
need postgresql-contrib         test -f /usr/share/postgresql/15/extension/postgres_fdw.control
need locales                    test -f /usr/share/i18n/locales/lt_LT

[ ${#missing[@]} -eq 0 ] && exit 0

echo "tervik: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "tervik: these packages are missing: ${missing[*]}" >&2
    echo "tervik: as root, run: dpkg --add-architecture i386 && apt-get update && apt-get install ${missing[*]}" >&2
    exit 1
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run (an unattended upgrade, a second build's install) holds
# dpkg's lock for a while; wait for it rather than fail the build.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${wait_for_lock[@]}" update -q
"${as_root[@]}" apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
