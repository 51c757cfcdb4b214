#!/usr/bin/env bash
# Interrupts the tool's sort again and again at random moments, on few cores
# crowded by busy loops, and checks that each run ends as an interrupted run
# must: exit 130, the one message, no temporary left, the output either as
# it was or (a signal that came after the rename) the whole sorted text.
# Each other end is named and the loop goes on; a run that has not ended
# after $HANG seconds is a hang: the state of each of its threads (Linux's
# and gdb's view) is written to stress-hang-*.txt in the current directory
# before it is killed.  A script to find faults with, not a test: it takes
# as long as it is told.
#   scripts/stress-interrupt.sh [RUNS] [LOOPS] [CORES] [BUSY]
# RUNS interruptions in each of LOOPS loops at once (default 500 in 4),
# all on the CPUs CORES (taskset's list, default 0,1) beside BUSY busy
# loops (default 6), each after a random delay up to the time of one whole
# run there.  VIA=wrapper sends SIGINT to ./tervik (the release); VIA=wine,
# the default, to the Wine process of the tests' build, whose record of its
# exit status tells a death of Wine's own after the tool's end (139 with
# "exit 130" written) from one of the tool.  TREE is the Windows tree
# (build/win).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-500} loops=${2:-4} cores=${3:-0,1} busy=${4:-6}
via=${VIA:-wine} tree=${TREE:-$root/build/win} hang=${HANG:-30}
work=$(mktemp -d "${TMPDIR:-/tmp}/tervik-stress.XXXXXX")
# shellcheck source=scripts/busy-loops.sh
. "$root/scripts/busy-loops.sh"
cleanup() {
    stop_busy_loops
    rm -rf "$work"
}
trap cleanup EXIT

perl -e 'srand 7; my $text = join "", map { chr(97 + int rand 26) } 1 .. 1 << 20;
    for (1 .. 600000) { print substr($text, rand((1 << 20) - 20), 1 + int rand 20), "\n" }' >"$work/big.txt"
# The whole output, which a signal that comes after the rename may leave.
"$tree/wine-run" "$tree/bin/tervik.exe" sort -o "$work/sorted.txt" "$work/big.txt" || exit 2
start_busy_loops "$cores" "$busy"
start=$(date +%s.%N)
taskset -c "$cores" "$tree/wine-run" "$tree/bin/tervik.exe" sort -S 1M -T "$work" -o "$work/timed.txt" "$work/big.txt"
longest=$(awk -v start="$start" -v end="$(date +%s.%N)" 'BEGIN { printf "%.3f", end - start }')
echo "one run on CPUs $cores beside $busy busy loops: $longest s"

# dump PID FILE: every thread of the Wine process PID, as Linux and gdb (if
# installed) see it.
dump() {
    {
        echo "== $(date -u '+%H:%M:%S') process $1: $(tr '\0' ' ' <"/proc/$1/cmdline")"
        for task in /proc/"$1"/task/*; do
            echo "thread ${task##*/} $(cat "$task/comm") wchan $(cat "$task/wchan") state $(cut -d' ' -f3 "$task/stat")"
        done
        timeout 60 gdb -p "$1" -batch -ex 'thread apply all bt 30' 2>&1
    } >"$2"
}

# loop N: RUNS interruptions, each after a random delay; 1 when a run
# ended wrongly, at once after a hang.
loop() {
    local n=$1 dir=$work/loop-$1 run pid tool status waited wrong=0 late=0 wine=0 recorded
    mkdir -p "$dir"
    for ((run = 1; run <= runs; run++)); do
        rm -f "$dir"/*
        printf 'before\n' >"$dir/out.txt"
        if [ "$via" = wrapper ]; then
            env --default-signal=INT taskset -c "$cores" "$root/tervik" sort -S 1M -T "$dir" -o "$dir/out.txt" \
                "$work/big.txt" 2>"$dir.err" &
        else
            rm -f "$dir.record"
            TERVIK_EXIT_RECORD=$dir.record env --default-signal=INT taskset -c "$cores" "$tree/wine-run" \
                "$tree/bin/tervik-recording.exe" sort -S 1M -T "$dir" -o "$dir/out.txt" "$work/big.txt" 2>"$dir.err" &
        fi
        pid=$!
        sleep "$(awk -v seed="$RANDOM$n" -v longest="$longest" 'BEGIN { srand(seed); printf "%.3f", rand() * longest }')"
        tool=$pid
        [ "$via" = wrapper ] && tool=$(pgrep -P "$pid" | head -n 1)
        kill -INT "$pid" 2>/dev/null
        waited=0
        while kill -0 "$pid" 2>/dev/null && [ $waited -lt $((hang * 10)) ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        if kill -0 "$pid" 2>/dev/null; then
            echo "loop $n run $run: no end after $hang s"
            dump "${tool:-$pid}" "stress-hang-$n-$run.txt"
            echo "loop $n: state in stress-hang-$n-$run.txt"
            kill -KILL "${tool:-$pid}" "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            return 1
        fi
        wait "$pid"
        status=$?
        # A run that ended before the signal came is no test of it; one
        # interrupted before its handler was installed ends 130 silently.
        if [ $status -eq 0 ]; then
            late=$((late + 1))
            continue
        fi
        recorded=$(sed -n 's/^exit //p' "$dir.record" 2>/dev/null)
        if [ $status -eq 139 ] && [ -n "$recorded" ]; then
            wine=$((wine + 1))
            status=$recorded
        fi
        local said
        said=$(cat "$dir.err")
        # Before the command is known the message names none.
        if [ $status -ne 130 ] || { [ -n "$said" ] && [ "$said" != "tervik: sort: interrupted" ] &&
            [ "$said" != "tervik: interrupted" ]; }; then
            echo "loop $n run $run: exit $status, stderr '$(head -c 200 "$dir.err")'"
            wrong=$((wrong + 1))
            continue
        fi
        sleep 0.2  # the wine server closes a process's files just after it ends
        if [ "$(ls "$dir")" != out.txt ]; then
            echo "loop $n run $run: left $(ls "$dir" | tr '\n' ' ')"
            wrong=$((wrong + 1))
            continue
        fi
        if [ "$(cat "$dir/out.txt")" != before ] && ! cmp -s "$dir/out.txt" "$work/sorted.txt"; then
            cp "$dir/out.txt" "stress-output-$n-$run.txt"
            echo "loop $n run $run: exit $status with an output neither old nor whole (stress-output-$n-$run.txt)"
            wrong=$((wrong + 1))
        fi
    done
    echo "loop $n: $runs runs, $wrong ended wrongly, $late ended before the signal, $wine with Wine's SIGSEGV after the tool's end"
    [ $wrong -eq 0 ]
}

pids=()
for ((n = 1; n <= loops; n++)); do
    loop "$n" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
