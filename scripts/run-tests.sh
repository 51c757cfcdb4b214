#!/usr/bin/env bash
# Runs every test in one ctest run over the native tree, which includes the
# tests of the other trees (cmake/test-run.cmake): both Windows builds
# (32-bit and x64) and the ARM64 one under Wine, the native build under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Python module's and
# the SQLite extension's pytest suites, the PostgreSQL extension's, and the
# fuzz targets briefly (the fuzz tree, which this builds first).  Each TEST
# of a gtest executable is a ctest test of its own
# (cmake/test-discovery.cmake), and ctest spreads them all over the jobs,
# the longest first, so that no tree waits for the slowest test of the one
# before it; its summary is the run's.
#   scripts/run-tests.sh WIN_TREE WIN64_TREE NATIVE_TREE [FUZZ_TREE [LINUX_TREE VENV [ARM64_TREE]]]
# Every test runs once and its first result counts: a test that fails once
# is a fault to find, not noise to run again.  When a test failed, the
# native tree keeps ctest's log of that run as Testing/failed-<time>.log,
# named after ctest's summary.
set -uo pipefail
win=$1 win64=$2 native=$3 fuzz=${4:-build/fuzz} arm64=${7:-build/arm64}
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

trap 'wineserver -k >/dev/null 2>&1; "$arm64/wine-server" stop' EXIT
status=0

echo "== the fuzz tree"
"$(dirname "$0")/run-fuzz.sh" "$fuzz" 0 || status=1

for tree in "$win" "$win64"; do rm -f "$tree/Testing/wine-crashes.log"; done
echo "== every tree's tests: the DLLs under Wine, the native build with sanitizers, pytest, the fuzz targets"
if ! ctest --test-dir "$native" --output-on-failure -j "$jobs"; then
    status=1
    kept="$native/Testing/failed-$(date +%Y%m%d-%H%M%S).log"
    cp "$native/Testing/Temporary/LastTest.log" "$kept" 2>/dev/null && echo "  its log: $kept"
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
exit $status
