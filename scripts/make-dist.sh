#!/usr/bin/env bash
# Leaves the release of the Windows build trees in a dist folder: the 32-bit
# DLL, host tool and both import libraries, the headers, the export
# definition, the README with its docs/ pages, the license and the C example,
# with the x64 DLL, tool and import libraries in x64/, and a zip of them named
# with the version, e.g. dist/tervik-1.0.0-win32.zip.
#   scripts/make-dist.sh WIN_TREE WIN64_TREE DIST
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: make-dist.sh WIN_TREE WIN64_TREE DIST"
win=${1:?$usage} win64=${2:?$usage} dist=${3:?$usage}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
[ -n "$version" ] || { echo "make-dist: no project version in $win/CMakeCache.txt" >&2; exit 1; }
name=tervik-$version-win32

files=(
    "$win/bin/tervik.dll" "$win/bin/tervik.exe"
    "$win/lib/libtervik.dll.a" "$win/lib/tervik.lib"
    src/module/langfunc.h src/module/types.h src/module/tervik.def
    examples/host.c README.md LICENSE
)
x64_files=(
    "$win64/bin/tervik.dll" "$win64/bin/tervik.exe"
    "$win64/lib/libtervik.dll.a" "$win64/lib/tervik.lib"
)
for f in "${files[@]}" "${x64_files[@]}"; do
    [ -f "$f" ] || { echo "make-dist: missing $f (build first: make build)" >&2; exit 1; }
done

# Assemble beside the target and swap it in, so a failed run leaves the
# previous release in place.
stage=$(mktemp -d "${dist%/}.tmp.XXXXXX")
trap 'rm -rf "$stage"' EXIT
place() { # place DIR: the release's files in DIR
    mkdir -p "$1/x64"
    cp "${files[@]}" "$1/"
    cp -r docs "$1/"
    cp "${x64_files[@]}" "$1/x64/"
}
place "$stage"
place "$stage/$name"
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
