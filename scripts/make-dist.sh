#!/usr/bin/env bash
# Leaves the release of a Windows build tree in a dist folder: the DLL, the
# host tool, both import libraries, the headers, the export definition, the
# README with its docs/ pages, the license and the C example, and a zip of
# them named with the version, e.g. dist/tervik-1.0.0-win32.zip.
#   scripts/make-dist.sh BUILD_TREE DIST
set -euo pipefail
cd "$(dirname "$0")/.."
win=${1:?usage: make-dist.sh BUILD_TREE DIST} dist=${2:?usage: make-dist.sh BUILD_TREE DIST}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
[ -n "$version" ] || { echo "make-dist: no project version in $win/CMakeCache.txt" >&2; exit 1; }
name=tervik-$version-win32

files=(
    "$win/bin/tervik.dll" "$win/bin/tervik.exe"
    "$win/lib/libtervik.dll.a" "$win/lib/tervik.lib"
    src/module/langfunc.h src/module/types.h src/module/tervik.def
    examples/host.c README.md LICENSE
)
for f in "${files[@]}"; do
    [ -f "$f" ] || { echo "make-dist: missing $f (build first: make build)" >&2; exit 1; }
done

# Assemble beside the target and swap it in, so a failed run leaves the
# previous release in place.
stage=$(mktemp -d "${dist%/}.tmp.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "${files[@]}" "$stage/"
cp -r docs "$stage/"
mkdir "$stage/$name"
cp "${files[@]}" "$stage/$name/"
cp -r docs "$stage/$name/"
# The zip is the same bytes from every build of the same commit: its entries
# in sorted order, each with mode 644 (755 for folders) and the time of the
# last commit (SOURCE_DATE_EPOCH, if set, instead), in UTC.
: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}"
find "$stage/$name" -type f -exec chmod 644 {} +
find "$stage/$name" -type d -exec chmod 755 {} +
find "$stage/$name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$name.zip")
rm -rf "${stage:?}/$name"
rm -rf "$dist"
mv "$stage" "$dist"
chmod 755 "$dist"
trap - EXIT
echo "dist: $(cd "$dist" && ls | tr '\n' ' ')"
