#!/usr/bin/env bash
# Builds the release once more, from a copy of the tree in a folder of
# another name and depth, and checks that it holds the same bytes as the
# release of the tree's own build folders (build/win, build/win64,
# build/arm64 and build/linux, which make reproducible brings up to date
# first, and which make test has built before it in CI): tervik.dll,
# tervik.exe, both import libraries (32-bit, x64 and ARM64, which has no
# tervik.exe) and the zip, libtervik (shared and static), the
# SQLite extension and the Linux tarball.  Two builds of two folders, the
# second of the release targets alone (no tests).  SOURCE_DATE_EPOCH, the
# time the archives carry, is the last commit's unless set.
#   scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

work=$(mktemp -d)
[ -n "${KEEP_BUILDS:-}" ] && echo "builds kept in $work" || trap 'rm -rf "$work"' EXIT
build_copy() { # build_copy FOLDER: the tree's files as they are now, built in FOLDER
    mkdir -p "$1"
    git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$1"
    (
        cd "$1"
        for tree_arch in win:i686 win64:x86_64 arm64:aarch64; do
            tree=build/${tree_arch%:*} arch=${tree_arch#*:}
            cmake -S . -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch-w64-mingw32.cmake" \
                -DCMAKE_BUILD_TYPE=Release -DTERVIK_TESTS=OFF >/dev/null
            targets=(tervik tervik_import_lib)
            [ "$arch" = aarch64 ] || targets+=(tervik_tool)
            cmake --build "$tree" -j "$jobs" --target "${targets[@]}" >/dev/null
        done
        cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVIK_TESTS=OFF >/dev/null
        cmake --build build/linux -j "$jobs" --target tervik_shared tervik_static tervik_sqlite tervik_postgres >/dev/null
        scripts/make-dist.sh build/win build/win64 dist build/arm64 >/dev/null
        scripts/make-dist-linux.sh build/linux dist >/dev/null
    )
}
# The tree's own release first, and the copy of its files at once after it.
mkdir -p "$work/this"
scripts/make-dist.sh build/win build/win64 "$work/this/dist" build/arm64 >/dev/null
scripts/make-dist-linux.sh build/linux "$work/this/dist" >/dev/null
build_copy "$work/second-build/of/the/tree"

one=$work/this/dist two=$work/second-build/of/the/tree/dist
status=0
files() { (cd "$1" && find . -type f | sort); }
[ "$(files "$one")" = "$(files "$two")" ] || { echo "DIFFERS  the list of files"; status=1; }
while read -r f; do
    if cmp -s "$one/$f" "$two/$f"; then echo "same     ${f#./}"; else echo "DIFFERS  ${f#./}"; status=1; fi
done < <(files "$one")
exit $status
