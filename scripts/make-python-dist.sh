#!/usr/bin/env bash
# Builds the Python package's release files into OUT: the sdist
# tervik-VERSION.tar.gz, which carries libtervik's sources in core/ so that
# pip builds it anywhere, and the wheel tervik-VERSION-cpXY-cpXY-linux_x86_64.whl
# of Debian's Python (or PYTHON), which pip builds from that sdist, offline
# and without build isolation, as a user would.  Both are the same bytes from
# every build of the same commit in any folder: the sdist is packed again with
# sorted entries, owner and group 0, modes 644 and 755, the time of the last
# commit (SOURCE_DATE_EPOCH, if set, instead) and gzip without a name or
# time; the wheel takes SOURCE_DATE_EPOCH for its entries' times, and the
# extension is built without debug information, which would hold pip's
# folder of the day.
#   scripts/make-python-dist.sh OUT
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: make-python-dist.sh OUT}
python=${PYTHON:-/usr/bin/python3}
mkdir -p "$out" && out=$(cd "$out" && pwd)
: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}"
export SOURCE_DATE_EPOCH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package as the repository has it, without what a pip build in place
# leaves, and the library's sources and the project's version in core/.
stage=$work/stage
mkdir -p "$stage/core/lib"
tar -C python -h --exclude=./build --exclude='./src/*.egg-info' --exclude=__pycache__ -cf - . | tar -C "$stage" -xf -
cp -r src "$stage/core/"
cp -r lib/include lib/src "$stage/core/lib/"
cp CMakeLists.txt "$stage/core/"
(cd "$stage" && "$python" setup.py -q sdist --formats=tar -d "$work/sdist" >"$work/sdist.log" 2>&1) ||
    { cat "$work/sdist.log" >&2; echo "make-python-dist: the sdist failed (above)" >&2; exit 1; }

name=$(basename "$work"/sdist/*.tar .tar)
mkdir -p "$work/unpacked"
tar -C "$work/unpacked" -xf "$work/sdist/$name.tar"
find "$work/unpacked" -type f -exec chmod 644 {} +
find "$work/unpacked" -type d -exec chmod 755 {} +
rm -f "$out"/tervik-*.tar.gz "$out"/tervik-*.whl
(cd "$work/unpacked" && tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    --format=gnu -cf - "$name" | gzip -n -9 >"$out/$name.tar.gz")

"$python" -m pip wheel -q --no-build-isolation --no-deps --no-index -w "$work/wheel" "$out/$name.tar.gz" \
    >"$work/wheel.log" 2>&1 ||
    { cat "$work/wheel.log" >&2; echo "make-python-dist: pip could not build the wheel of $name.tar.gz (above)" >&2; exit 1; }
mv "$work"/wheel/*.whl "$out/"
echo "python: $(cd "$out" && echo tervik-*)"
