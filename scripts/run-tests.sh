#!/usr/bin/env bash
# Runs every test: both Windows builds (32-bit and x64) under Wine, then the
# native build under AddressSanitizer and UndefinedBehaviorSanitizer, then
# the fuzz targets briefly, then the Python module and the SQLite extension
# (pytest in the venv, over the release tree's extension).  Each TEST of a
# gtest executable is a ctest test of its own (cmake/test-discovery.cmake),
# so `ctest -j` spreads them.
#   scripts/run-tests.sh WIN_TREE WIN64_TREE NATIVE_TREE [FUZZ_TREE [LINUX_TREE VENV]]
# Every test runs once and its first result counts: a test that fails once
# is a fault to find, not noise to run again.  A tree whose tests failed
# keeps ctest's log of that run as Testing/failed-<time>.log; the last lines
# name the failed tests and the log, and the closing line is
# "N passed, N failed" over all five parts.
set -uo pipefail
win=$1 win64=$2 native=$3 linux=${5:-build/linux} venv=${6:-build/venv}
jobs=${JOBS:-$(nproc)}

# One wine server for the whole run (both trees share one prefix): each Wine
# process then starts in a tenth of a second instead of several, which ctest
# needs first to list the tests of each executable.  It is stopped at the
# end, so that it holds nothing of this run (open files, a lock) past it.
. "$win/wine-env"
wineserver -p 120 >/dev/null 2>&1 || true
"$win/wine-run" cmd /c exit >/dev/null 2>&1 || true

logs=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$logs"' EXIT
status=0

# run_part TREE PART: ctest over TREE, its output in $logs/PART; on a
# failure, the names of the failed tests in $logs/PART.failed and ctest's
# log kept in the tree.
run_part() {
    local tree=$1 part=$2 kept
    rm -f "$tree/Testing/Temporary/LastTestsFailed.log" "$tree/Testing/wine-crashes.log"
    ctest --test-dir "$tree" --output-on-failure -j "$jobs" 2>&1 | tee "$logs/$part" && return 0
    kept="$tree/Testing/failed-$(date +%Y%m%d-%H%M%S).log"
    cp "$tree/Testing/Temporary/LastTest.log" "$kept" 2>/dev/null && echo "$kept" >"$logs/$part.log"
    [ -f "$tree/Testing/Temporary/LastTestsFailed.log" ] &&
        cut -d: -f2- "$tree/Testing/Temporary/LastTestsFailed.log" >"$logs/$part.failed"
    return 1
}
echo "== 32-bit tervik.dll under Wine"
run_part "$win" win || status=1
echo "== x64 tervik.dll under Wine"
run_part "$win64" win64 || status=1
echo "== native build with sanitizers"
run_part "$native" native || status=1
echo "== fuzz targets, a few seconds each"
"$(dirname "$0")/run-fuzz.sh" "${4:-build/fuzz}" "${TERVIK_FUZZ_SECONDS:-8}" | tee "$logs/fuzz" || status=1
echo "== the Python module and the SQLite extension"
TERVIK_TOOL="$PWD/tervik" TERVIK_SQLITE_EXTENSION="$linux/sqlite/tervik_sqlite.so" \
    "$venv/bin/python" -m pytest -q -p no:cacheprovider tests/python tests/sqlite 2>&1 | tee "$logs/python" || status=1

# The counts of each tree from ctest's summary ("100% tests passed, 0 tests
# failed out of 105"), which counts a skipped test (an instruction set this
# CPU lacks) as passed; those are counted apart.  A tree without a summary
# (ctest could not list or start its tests) counts as one failure.
echo "== summary"
passed=0 failed=0 skipped=0
for tree_part in "$win:win" "$win64:win64" "$native:native"; do
    tree=${tree_part%:*} part=${tree_part##*:}
    summary=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$logs/$part" | tail -n 1)
    if [ -z "$summary" ]; then
        echo "$tree: no ctest summary (see its output above)"
        failed=$((failed + 1))
        continue
    fi
    f=${summary% *} total=${summary#* }
    s=$(grep -c '(Skipped)$' "$logs/$part")
    failed=$((failed + f)) skipped=$((skipped + s)) passed=$((passed + total - f - s))
    if [ -s "$logs/$part.failed" ]; then
        echo "failed in $tree: $(paste -sd ' ' "$logs/$part.failed")"
        [ -s "$logs/$part.log" ] && echo "  its log: $(cat "$logs/$part.log")"
    fi
done
# Runs whose Wine process died of SIGSEGV after the program had ended: a
# test program that wine-test-run made once more, or a run of the tool that
# wine-tool-run counted with the status the tool wrote down.  Wine's fault,
# not the module's, but named so that it is seen.
for tree in "$win" "$win64"; do
    [ -s "$tree/Testing/wine-crashes.log" ] || continue
    echo "Wine's process died of SIGSEGV after its program had ended, in $tree:"
    sed 's/^/  /' "$tree/Testing/wine-crashes.log"
done
passed=$((passed + $(grep -c 'no finding' "$logs/fuzz")))
failed=$((failed + $(grep -c 'FINDING' "$logs/fuzz")))
# pytest's last line: "40 passed in 9.1s", "1 failed, 39 passed in 9.3s".
pytest_count() { tail -n 1 "$logs/python" | grep -o "[0-9]* $1" | cut -d' ' -f1 || echo 0; }
if tail -n 1 "$logs/python" | grep -q ' in [0-9.]*s'; then
    passed=$((passed + $(pytest_count passed))) failed=$((failed + $(pytest_count failed) + $(pytest_count error)))
else
    echo "pytest: no summary (see its output above)"
    failed=$((failed + 1))
fi
[ "$skipped" -eq 0 ] || echo "$skipped skipped: instruction sets this CPU lacks"
[ "$failed" -eq 0 ] || status=1
echo "$passed passed, $failed failed"
exit $status
