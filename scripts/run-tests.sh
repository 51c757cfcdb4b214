#!/usr/bin/env bash
# Runs every test: both Windows builds (32-bit and x64) under Wine, then the
# native build under AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/run-tests.sh WIN_TREE WIN64_TREE NATIVE_TREE [FUZZ_TREE]
set -uo pipefail
win=$1 win64=$2 native=$3
jobs=${JOBS:-$(nproc)}

# One wine server for the whole run (both trees share one prefix): each Wine
# process then starts in a fraction of a second instead of several seconds.
# It is stopped at the end, so that it holds nothing of this run (open files,
# a lock) past it.
. "$win/wine-env"
wineserver -p 120 >/dev/null 2>&1 || true
"$win/wine-run" cmd /c exit >/dev/null 2>&1 || true

logs=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$logs"' EXIT
status=0

# A Wine process has, rarely, failed for no reason found (once in about a
# hundred runs).  The tests that fail run once more, alone, and only that
# result counts towards the status; but the first run's log is kept, and the
# closing summary names every test that passed only the second time: a test
# that fails once is a fault to find.
run_win() { # run_win TREE PART
    local tree=$1 part=$2
    rm -f "$tree/Testing/first-run.log"
    ctest --test-dir "$tree" --output-on-failure -j "$jobs" && return 0
    cp "$tree/Testing/Temporary/LastTest.log" "$tree/Testing/first-run.log"
    cut -d: -f2 "$tree/Testing/Temporary/LastTestsFailed.log" >"$logs/$part.first-failed"
    echo "== $tree under Wine: once more, alone, the tests that failed"
    if ctest --test-dir "$tree" --output-on-failure --rerun-failed; then
        : >"$logs/$part.still-failed"
    else
        cut -d: -f2 "$tree/Testing/Temporary/LastTestsFailed.log" >"$logs/$part.still-failed"
        return 1
    fi
}
echo "== 32-bit tervik.dll under Wine"
run_win "$win" win | tee "$logs/win" || status=1
echo "== x64 tervik.dll under Wine"
run_win "$win64" win64 | tee "$logs/win64" || status=1
echo "== native build with sanitizers"
ctest --test-dir "$native" --output-on-failure -j "$jobs" | tee "$logs/native" || status=1
echo "== fuzz targets, a few seconds each"
"$(dirname "$0")/run-fuzz.sh" "${4:-build/fuzz}" "${TERVIK_FUZZ_SECONDS:-8}" | tee "$logs/fuzz" || status=1

# One closing line over the four parts.
counts() { sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$1"; }
passed=0 failed=0
for part in win win64 native; do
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
for tree_part in "$win:win" "$win64:win64"; do
    tree=${tree_part%:*} part=${tree_part##*:}
    [ -s "$logs/$part.first-failed" ] || continue
    rerun_only=$(grep -vxF -f "$logs/$part.still-failed" "$logs/$part.first-failed" | tr '\n' ' ')
    [ -z "$rerun_only" ] ||
        echo "passed only when run again in $tree: ${rerun_only% } (first run's log: $tree/Testing/first-run.log)"
done
exit $status
