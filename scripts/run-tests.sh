#!/usr/bin/env bash
# Runs every test: both Windows builds (32-bit and x64) under Wine, the
# native build under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the Python module and the SQLite extension (pytest in the venv, over the
# release tree's extension), all in one ctest run, then the fuzz targets
# briefly.  Each TEST of a gtest executable is a ctest test of its own
# (cmake/test-discovery.cmake), and one ctest over the three trees and the
# two pytest suites (the file CTestTestfile.cmake of TEST_ROOT, written
# here) spreads them all over the jobs, the longest first, so that no tree
# waits for the slowest test of the one before it.
#   scripts/run-tests.sh WIN_TREE WIN64_TREE NATIVE_TREE [FUZZ_TREE [LINUX_TREE VENV [ARM64_TREE]]]
# Every test runs once and its first result counts: a test that fails once
# is a fault to find, not noise to run again.  When a test failed, TEST_ROOT
# (build/test-run beside the Windows tree) keeps ctest's log of that run as
# Testing/failed-<time>.log; the last lines name the failed tests and the
# log, and the closing line is "N passed, N failed" over all of it.
set -uo pipefail
win=$1 win64=$2 native=$3 linux=${5:-build/linux} venv=${6:-build/venv} arm64=${7:-build/arm64}
jobs=${JOBS:-$(nproc)}

# One wine server for the whole run (both trees share one prefix): each Wine
# process then starts in a tenth of a second instead of several, which ctest
# needs first to list the tests of each executable, and no test starts a
# server of its own, whose processes would hold that test's output open
# until the run ends.  A server of the prefix that runs already (left by a
# run that was killed, or serving the tool) is stopped first: it may be one
# that ends a few seconds after its last program, between two tests.  This
# run's is stopped at the end, so that it holds nothing of the run (open
# files, a lock) past it.
#
# The ARM64 prefix's server likewise, where the ARM64 Wine is set up (its
# tests skip where it is not), started beside the x64 one: each takes
# seconds.
"$arm64/wine-server" stop
{ "$arm64/wine-server" start || echo "run-tests: no ARM64 Wine: the ARM64 tests skip"; } &
arm64_server=$!
. "$win/wine-env"
wineserver -k >/dev/null 2>&1 && wineserver -w
if ! start_wine_server "$win"; then
    echo "run-tests: cannot start the wine server of $WINEPREFIX" >&2
    exit 1
fi
wait $arm64_server

logs=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1; "$arm64/wine-server" stop; rm -rf "$logs"' EXIT
status=0

# The two pytest suites run as ctest tests, each writing pytest's output
# to TEST_ROOT/Testing/NAME.log for the count (so that the file also
# serves a ctest run of TEST_ROOT by hand); the SQLite suite's million rows
# take the longest of all the tests, so its COST starts it first in a tree
# without times.
root=$(dirname "$win")/test-run
mkdir -p "$root/Testing"
root=$(cd "$root" && pwd)
pytest_test() { # pytest_test NAME FOLDER COST
    printf 'add_test(%s "sh" "-c" "\\"$0\\" -m pytest -q -p no:cacheprovider %s >%s 2>&1; s=$?; cat %s; exit $s" "%s")\n' \
        "$1" "$PWD/$2" "$root/Testing/$1.log" "$root/Testing/$1.log" "$(cd "$venv/bin" && pwd)/python"
    printf 'set_tests_properties(%s PROPERTIES COST %s TIMEOUT 600 WORKING_DIRECTORY "%s" ENVIRONMENT "TERVIK_TOOL=%s;TERVIK_SQLITE_EXTENSION=%s")\n' \
        "$1" "$3" "$PWD" "$(readlink -f "$win")/wine-tool-run $(readlink -f "$win")/bin/tervik.exe" "$(readlink -f "$linux")/sqlite/tervik_sqlite.so"
}
{
    echo "# Written by scripts/run-tests.sh: every test of make test in one ctest run."
    echo "subdirs(\"$(readlink -f "$win")\" \"$(readlink -f "$win64")\" \"$(readlink -f "$native")\" \"$(readlink -f "$arm64")\")"
    pytest_test python_module tests/python 5
    pytest_test sqlite_extension tests/sqlite 40
} >"$root/CTestTestfile.cmake"

for tree in "$win" "$win64"; do rm -f "$tree/Testing/wine-crashes.log"; done
rm -f "$root/Testing/Temporary/LastTestsFailed.log" "$root/Testing/python_module.log" "$root/Testing/sqlite_extension.log"
echo "== both tervik.dll under Wine, the native build with sanitizers, the Python module and the SQLite extension"
if ! ctest --test-dir "$root" --output-on-failure -j "$jobs" 2>&1 | tee "$logs/ctest"; then
    status=1
    kept="$root/Testing/failed-$(date +%Y%m%d-%H%M%S).log"
    cp "$root/Testing/Temporary/LastTest.log" "$kept" 2>/dev/null && echo "$kept" >"$logs/ctest.log"
fi
echo "== fuzz targets, a few seconds each"
"$(dirname "$0")/run-fuzz.sh" "${4:-build/fuzz}" "${TERVIK_FUZZ_SECONDS:-8}" | tee "$logs/fuzz" || status=1

# The counts from ctest's summary ("100% tests passed, 0 tests failed out
# of 105"), which counts a skipped test (an instruction set this CPU lacks)
# as passed; those are counted apart, and each pytest suite counts as its
# own tests.  No summary (ctest could not list or start the tests) counts
# as one failure.
echo "== summary"
passed=0 failed=0 skipped=0
summary=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$logs/ctest" | tail -n 1)
if [ -z "$summary" ]; then
    echo "ctest: no summary (see its output above)"
    failed=1
else
    f=${summary% *} total=${summary#* }
    skipped=$(grep -c '(Skipped)$' "$logs/ctest")
    failed=$f passed=$((total - f - skipped))
fi
# The names say the tree: x86. and x64. for the Windows trees, the pytest
# suites by name, the native tree's without a prefix.
if [ -s "$root/Testing/Temporary/LastTestsFailed.log" ]; then
    echo "failed: $(cut -d: -f2- "$root/Testing/Temporary/LastTestsFailed.log" | paste -sd ' ')"
    [ -s "$logs/ctest.log" ] && echo "  its log: $(cat "$logs/ctest.log")"
fi
# Runs that met one of the two faults of Wine itself, as wine-test-run and
# wine-tool-run recognise them (a death by SIGSEGV after the program had
# ended, the wine server lost before it started), and what was done.  Not
# the module's faults, but named so that they are seen.
for tree in "$win" "$win64"; do
    [ -s "$tree/Testing/wine-crashes.log" ] || continue
    echo "Wine's own faults, in $tree:"
    sed 's/^/  /' "$tree/Testing/wine-crashes.log"
done
passed=$((passed + $(grep -c 'no finding' "$logs/fuzz")))
failed=$((failed + $(grep -c 'FINDING' "$logs/fuzz")))
# pytest's last line: "40 passed in 9.1s", "1 failed, 39 passed in 9.3s";
# each suite's count stands in for its one ctest test.
pytest_count() { tail -n 1 "$1" | grep -o "[0-9]* $2" | cut -d' ' -f1 || echo 0; }
for suite in python_module sqlite_extension; do
    log=$root/Testing/$suite.log
    if [ -f "$log" ] && tail -n 1 "$log" | grep -q ' in [0-9.]*s'; then
        suite_passed=$(pytest_count "$log" passed) suite_failed=$(($(pytest_count "$log" failed) + $(pytest_count "$log" error)))
        # Its ctest test counted once as passed or as failed.
        if [ "$suite_failed" -eq 0 ]; then passed=$((passed - 1)); else failed=$((failed - 1)); fi
        passed=$((passed + ${suite_passed:-0})) failed=$((failed + suite_failed))
    else
        echo "pytest $suite: no summary (its ctest test's result stands)"
    fi
done
[ "$skipped" -eq 0 ] || echo "$skipped skipped: instruction sets this CPU lacks, and the ARM64 tests where no ARM64 Wine is set up"
[ "$failed" -eq 0 ] || status=1
echo "$passed passed, $failed failed"
exit $status
