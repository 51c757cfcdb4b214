#!/usr/bin/env bash
# Adds the Linux release of the native build tree to a dist folder that
# make-dist.sh has made: linux-x86_64/ with libtervik (lib/libtervik.so.1
# and its links, lib/libtervik.a), the SQLite extension lib/tervik_sqlite.so,
# include/tervik.h, the pkg-config file and the CMake package, the C example,
# the Python module's sdist and its wheel for Debian's Python
# (scripts/make-python-dist.sh), the README with its docs/ pages and the
# license; and a tarball of it named with the version, e.g.
# dist/tervik-1.0.0-linux-x86_64.tar.gz, which keeps the library's links.
#   scripts/make-dist-linux.sh LINUX_TREE DIST
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: make-dist-linux.sh LINUX_TREE DIST"
tree=${1:?$usage} dist=${2:?$usage}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
[ -n "$version" ] || { echo "make-dist-linux: no project version in $tree/CMakeCache.txt" >&2; exit 1; }
[ -d "$dist" ] || { echo "make-dist-linux: no $dist (run make-dist.sh first)" >&2; exit 1; }
name=tervik-$version-linux-x86_64

stage=$(mktemp -d "${dist%/}/.linux.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cmake --install "$tree" --prefix "$stage/$name" >/dev/null &&
    cmake --install "$tree" --component postgresql --prefix "$stage/$name" >/dev/null ||
    { echo "make-dist-linux: cannot install $tree (build first: make linux)" >&2; exit 1; }
mkdir -p "$stage/$name/examples"
cp -r README.md LICENSE docs "$stage/$name/"
cp examples/native_sort.c "$stage/$name/examples/"
scripts/make-python-dist.sh "$stage/$name" >/dev/null

# The tarball is the same bytes from every build of the same commit: sorted
# entries, owner and group 0, modes 644 and 755, the time of the last commit
# (SOURCE_DATE_EPOCH, if set, instead), and gzip without a name or time.
: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}"
find "$stage/$name" -type f -exec chmod 644 {} +
find "$stage/$name" -type d -exec chmod 755 {} +
chmod 755 "$stage/$name"/lib/libtervik.so.*.* "$stage/$name"/lib/tervik_sqlite.so "$stage/$name"/postgresql/tervik.so
(cd "$stage" && tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    --format=gnu -cf - "$name" | gzip -n -9 >"$name.tar.gz")

rm -rf "$dist/linux-x86_64" "$dist/$name.tar.gz"
mv "$stage/$name" "$dist/linux-x86_64"
mv "$stage/$name.tar.gz" "$dist/"
echo "dist: linux-x86_64 $name.tar.gz"
