#!/usr/bin/env bash
# tervik sort against the system's bytewise sort (LC_ALL=C sort, the order a
# user compares with) on 200 MB of generated Windows-1251 lines
# (scripts/sort-words.sh), with one thread and with the default threads,
# both with -S 256M: three rounds, each running the four in turn, so that
# the load of a shared machine falls on all alike.  Prints each round, the
# medians, and their ratios against the goals (at most 1.0 with one thread,
# 0.75 with the default threads).  The outputs are checked to be the same
# lines as the input.
#   scripts/bench-sort.sh WIN_TREE [LINES]
set -uo pipefail
win=${1:-build/win}
lines=${2:-${BENCH_SORT_LINES:-20000000}}
work=$(mktemp -d "${TMPDIR:-/tmp}/tervik-bench-sort.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/sort-words.sh" "$lines" >"$work/in.txt"
echo "sort: $lines lines, $(stat -c %s "$work/in.txt") bytes, $("$win/wine-run" "$win/bin/tervik.exe" info 2>/dev/null |
    grep -m1 -i machine || echo "$win")"

# seconds COMMAND...: its wall time, or fails the benchmark when it fails.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "sort: $* failed" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}
# Through wine-test-run, as in soak-sort.sh: a run spoilt by Wine's own
# process is made once more and logged, and the end shows it.
tool=("$win/wine-test-run" "$win/bin/tervik.exe" sort -T "$work")
# shellcheck source=scripts/wine-faults.sh
. "$(dirname "$0")/wine-faults.sh"
watch_wine_faults "$win"
trap 'wine_faults; rm -rf "$work"' EXIT
bytewise=(env LC_ALL=C sort -S 256M -T "$work")
declare -a ours1 theirs1 ours theirs
for round in 1 2 3; do
    ours1+=("$(seconds "${tool[@]}" --parallel 1 -o "$work/out1.txt" "$work/in.txt")")
    theirs1+=("$(seconds "${bytewise[@]}" --parallel=1 -o "$work/c1.txt" "$work/in.txt")")
    ours+=("$(seconds "${tool[@]}" -o "$work/out.txt" "$work/in.txt")")
    theirs+=("$(seconds "${bytewise[@]}" -o "$work/c.txt" "$work/in.txt")")
    echo "sort: round $round: tervik ${ours1[-1]} s, LC_ALL=C ${theirs1[-1]} s with one thread;" \
        "tervik ${ours[-1]} s, LC_ALL=C ${theirs[-1]} s with the default threads"
done
cmp -s "$work/out.txt" "$work/out1.txt" || { echo "sort: --parallel 1 gave other bytes"; exit 1; }
LC_ALL=C sort -S 256M -T "$work" "$work/out.txt" | cmp -s - "$work/c.txt" ||
    { echo "sort: the output does not hold the input's lines"; exit 1; }

median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "met" : "NOT met") }'; }
m1=$(ratio "$(median "${ours1[@]}")" "$(median "${theirs1[@]}")")
m=$(ratio "$(median "${ours[@]}")" "$(median "${theirs[@]}")")
echo "sort: medians: tervik $(median "${ours1[@]}") s against $(median "${theirs1[@]}") s with one thread," \
    "${m1}x (goal 1.0, $(verdict "$m1" 1.0)); $(median "${ours[@]}") s against $(median "${theirs[@]}") s" \
    "with the default threads, ${m}x (goal 0.75, $(verdict "$m" 0.75))"
