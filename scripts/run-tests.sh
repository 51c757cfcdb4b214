#!/usr/bin/env bash
# Runs every test: the Windows build under Wine, then the native build under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -uo pipefail
win=$1 native=$2
jobs=${JOBS:-$(nproc)}

# One wine server for the whole run: each Wine process then starts in a
# fraction of a second instead of several seconds.
. "$win/wine-env"
wineserver -p 120 >/dev/null 2>&1 || true
"$win/wine-run" cmd /c exit >/dev/null 2>&1 || true

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
echo "== tervik.dll under Wine"
if ! ctest --test-dir "$win" --output-on-failure -j "$jobs"; then
    # A Wine process can, rarely, fail for reasons of its own (seen once in
    # about a hundred runs, not reproduced).  The failures above stay in the
    # log; the failed tests run once more, alone, and only that result counts.
    echo "== tervik.dll under Wine: once more, alone, the tests that failed"
    ctest --test-dir "$win" --output-on-failure --rerun-failed
fi | tee "$logs/win" || status=1
echo "== native build with sanitizers"
ctest --test-dir "$native" --output-on-failure -j "$jobs" | tee "$logs/native" || status=1
echo "== fuzz targets, a few seconds each"
"$(dirname "$0")/run-fuzz.sh" "${3:-build/fuzz}" "${TERVIK_FUZZ_SECONDS:-8}" | tee "$logs/fuzz" || status=1

# One closing line over the three parts.
counts() { sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$1"; }
passed=0 failed=0
for part in win native; do
    # The first summary counts every test; after a rerun the last one says
    # how many still failed.
    total=$(counts "$logs/$part" | head -n 1 | cut -d' ' -f2)
    f=$(counts "$logs/$part" | tail -n 1 | cut -d' ' -f1)
    [ -n "$total" ] || { status=1; continue; }
    failed=$((failed + f)) passed=$((passed + total - f))
done
passed=$((passed + $(grep -c 'no finding' "$logs/fuzz")))
failed=$((failed + $(grep -c 'FINDING' "$logs/fuzz")))
[ "$failed" -eq 0 ] || status=1
echo "$passed passed, $failed failed"
exit $status
