#!/usr/bin/env bash
# Runs one libFuzzer target of the fuzz tree TREE for SECONDS on its seed
# corpus (fuzz/corpus/NAME/, and the tree's own, which takes the new
# inputs), and prints one line: its runs, or its finding with the lines of
# its log that name it.  Exit status 1 on a finding (a sanitizer report, a
# crash or a broken oracle), whose input is left in TREE/artifacts/.
#   scripts/fuzz-one.sh TREE NAME SECONDS
set -uo pipefail
tree=${1:?usage: fuzz-one.sh TREE NAME SECONDS} name=${2:?} seconds=${3:?}
root=$(cd "$(dirname "$0")/.." && pwd)
log=$tree/logs/$name.log
mkdir -p "$tree/artifacts" "$tree/logs" "$tree/corpus/$name" "$root/fuzz/corpus/$name"
if "$tree/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$tree/artifacts/$name-" "$tree/corpus/$name" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    printf '%-24s %12s runs in %4s s, no finding\n' "$name" "$runs" "$time"
else
    echo "$name: FINDING (log: $log)"
    grep -m 20 -E 'ERROR|oracle violated|runtime error|SUMMARY|Test unit written' "$log"
    exit 1
fi
