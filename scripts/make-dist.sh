#!/usr/bin/env bash
# Leaves the release of the Windows build trees in a dist folder: one folder
# per machine, x86/ and x64/, with the same file names in each (tervik.dll,
# the host tool tervik.exe and both import libraries), arm64/ with the same
# but the tool (it needs a C runtime, and none is at hand for ARM64), and
# beside them what serves them all (the headers, the export definition, the README with its docs/
# pages, the license and the C example); and a zip of them named with the
# version and the system, e.g. dist/tervik-1.0.0-windows.zip.  Another
# system's release takes a folder and an archive of its own beside these.
#   scripts/make-dist.sh WIN_TREE WIN64_TREE DIST ARM64_TREE
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: make-dist.sh WIN_TREE WIN64_TREE DIST ARM64_TREE"
win=${1:?$usage} win64=${2:?$usage} dist=${3:?$usage} arm64=${4:?$usage}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
[ -n "$version" ] || { echo "make-dist: no project version in $win/CMakeCache.txt" >&2; exit 1; }
name=tervik-$version-windows

files=(
    src/include/langfunc.h src/include/types.h src/include/tervik_exports.h lib/include/tervik_identity.h
    "$win/lib/tervik.def"
    examples/host.c README.md LICENSE
)
machine_files=(bin/tervik.dll bin/tervik.exe lib/libtervik.dll.a lib/tervik.lib)  # in each build tree
x86_files=("${machine_files[@]/#/$win/}")
x64_files=("${machine_files[@]/#/$win64/}")
arm64_files=("$arm64/bin/tervik.dll" "$arm64/lib/libtervik.dll.a" "$arm64/lib/tervik.lib")
for f in "${files[@]}" "${x86_files[@]}" "${x64_files[@]}" "${arm64_files[@]}"; do
    [ -f "$f" ] || { echo "make-dist: missing $f (build first: make build)" >&2; exit 1; }
done

# Assemble beside the target and swap it in, so a failed run leaves the
# previous release in place.
stage=$(mktemp -d "${dist%/}.tmp.XXXXXX")
trap 'rm -rf "$stage"' EXIT
place() { # place DIR: the release's files in DIR
    mkdir -p "$1/x86" "$1/x64" "$1/arm64"
    cp "${files[@]}" "$1/"
    cp -r docs "$1/"
    cp "${x86_files[@]}" "$1/x86/"
    cp "${x64_files[@]}" "$1/x64/"
    cp "${arm64_files[@]}" "$1/arm64/"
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
