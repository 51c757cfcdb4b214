#!/usr/bin/env bash
# Leaves the release of a Windows build tree in a dist folder: the DLL, the
# host tool, both import libraries, the header, the export definition, the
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
    src/module/langfunc.h src/module/tervik.def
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
(cd "$stage" && zip -q -X -r "$name.zip" "$name")
rm -rf "${stage:?}/$name"
rm -rf "$dist"
mv "$stage" "$dist"
chmod 755 "$dist"
trap - EXIT
echo "dist: $(cd "$dist" && ls | tr '\n' ' ')"
