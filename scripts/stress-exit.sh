#!/usr/bin/env bash
# Ends the tool again and again in its ordinary ways, on few cores crowded
# by busy loops, and counts each run that says more than its own words on
# standard error (Wine's "wine client error" when the process ends while a
# thread of it is inside a request to the wine server) or ends with another
# status than its own.  A Wine process that lost its server before the
# program ran ("wine client error:0:", its first thread without an id yet,
# status 1: see docs/reliability.md) is Wine's start, not the tool's end,
# and is counted apart.  A script to find faults with, not a test: it takes
# as long as it is told.
#   scripts/stress-exit.sh [RUNS] [CORES] [BUSY]
# RUNS rounds (default 200) of each command, on the CPUs CORES (taskset's
# list, default 0,1) beside BUSY busy loops (default 2).  TREE is the
# Windows tree whose wine-run is used (build/win), TOOL the program
# (TREE/bin/tervik.exe); run it once with each tree for both tools.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-200} cores=${2:-0,1} busy=${3:-2}
tree=${TREE:-$root/build/win}
tool=${TOOL:-$tree/bin/tervik.exe}
work=$(mktemp -d "${TMPDIR:-/tmp}/tervik-exit.XXXXXX")
# shellcheck source=scripts/busy-loops.sh
. "$root/scripts/busy-loops.sh"
cleanup() {
    stop_busy_loops
    rm -rf "$work"
}
trap cleanup EXIT

printf 'a b\nc d\ne f\n' >"$work/sorted.txt"
perl -e 'srand 7; print map { join("", map { chr(97 + int rand 26) } 1 .. 1 + int rand 12), "\n" } 1 .. 20000' \
    >"$work/small.txt"
start_busy_loops "$cores" "$busy"

# stress NAME STATUS SPEECH ARGS...: RUNS runs of the tool with ARGS, each
# of which must end with STATUS and, when SPEECH is quiet, say nothing on
# standard error (and never anything of Wine's); 1 when one did not.
stress() {
    local name=$1 want=$2 speech=$3 run status said noise=0 wrong=0 unstarted=0
    shift 3
    for ((run = 1; run <= runs; run++)); do
        taskset -c "$cores" "$tree/wine-run" "$tool" "$@" >/dev/null 2>"$work/err"
        status=$?
        said=$(cat "$work/err")
        if [ $status -eq 1 ] && [[ "$said" == "wine client error:0: "* ]]; then
            unstarted=$((unstarted + 1))
        elif { [ "$speech" = quiet ] && [ -n "$said" ]; } || [[ "$said" == *wine* ]]; then
            noise=$((noise + 1))
            echo "$name run $run: status $status, stderr '$(head -c 200 "$work/err" | tr '\n' ' ')'"
        elif [ $status -ne "$want" ]; then
            wrong=$((wrong + 1))
            echo "$name run $run: status $status, stderr '$(head -c 200 "$work/err" | tr '\n' ' ')'"
        fi
    done
    echo "$name: $runs runs, $noise with noise on standard error, $wrong with a wrong status" \
        "($unstarted lost Wine's server before the start)"
    [ $((noise + wrong)) -eq 0 ]
}

failed=0
stress version 0 quiet --version || failed=1
stress usage 2 speaks sort --no-such-option || failed=1
stress check 0 quiet sort -c -k2 -t ' ' "$work/sorted.txt" || failed=1
stress sort 0 quiet sort --parallel 4 -o "$work/out.txt" "$work/small.txt" || failed=1
exit $failed
