#!/usr/bin/env bash
# The long runs on the real DLL under Wine: sixteen threads on all exports
# for SOAK_SECONDS (default 60), 10,000 load/unload cycles and the first-call
# race of the reverse code page table on 200 fresh loads, and the host tool's
# sort of 1.2 GB (scripts/soak-sort.sh).  Prints the figures of each run.
#   scripts/run-soak.sh WIN_TREE
set -uo pipefail
win=${1:-build/win}
. "$win/wine-env"
# One wine server for all the runs, started here so that its processes hold
# none of the pipes that collect the runs' output (see run-tests.sh).
wineserver -k >/dev/null 2>&1 && wineserver -w
start_wine_server "$win" || { echo "run-soak: cannot start the wine server of $WINEPREFIX" >&2; exit 1; }
trap 'wineserver -k >/dev/null 2>&1' EXIT

status=0
run() { # run TEST ENV...
    local test=$1; shift
    local log
    log=$(cd "$win/bin" && env "$@" "../wine-run" "$test.exe" 2>&1)
    local rc=$?
    grep -E '^(threads|cycles):' <<<"$log"
    [ $rc -eq 0 ] && return 0
    status=1
    echo "$test FAILED"
    grep -E 'Failure|fault|Expected|Which|first wrong' <<<"$log"
    return 1
}
run threads_test TERVIK_SOAK_SECONDS="${SOAK_SECONDS:-60}"
run load_cycles_test TERVIK_LOAD_CYCLES="${SOAK_CYCLES:-10000}"
loads=${SOAK_FRESH_LOADS:-200}
run codepage_threads_test TERVIK_FRESH_LOADS="$loads" && echo "fresh loads: $loads, 32 threads each, table built once on each"
"$(dirname "$0")/soak-sort.sh" "$win" || status=1
exit $status
