#!/usr/bin/env bash
# The long sort: tervik sort on a generated Windows-1251 text of 120 million
# lines (1.2 GB) with the default -S 256M, which makes it merge runs from
# temporary files.  Checks that the output holds every line of the input,
# that every neighbouring pair is in order (tervik sort --check), that
# --parallel=1 gives the same bytes and that no temporary file is left.
# Prints the time and the peak memory of each Wine process, and beside them
# the time of the system's bytewise sort (LC_ALL=C sort) with the same -S,
# with its default threads and with one, run in turn with tervik's so that
# the load of a shared machine falls on both alike.
#   scripts/soak-sort.sh WIN_TREE [LINES]
set -uo pipefail
win=${1:-build/win}
lines=${2:-${SOAK_SORT_LINES:-120000000}}
work=$(mktemp -d "${TMPDIR:-/tmp}/tervik-soak-sort.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/sort-words.sh" "$lines" >"$work/in.txt"
size=$(stat -c %s "$work/in.txt")
echo "sort: $lines lines, $size bytes"

# timed NAME COMMAND...: runs it, prints its time and peak memory, and
# leaves the seconds in $seconds; fails the soak when it fails.
timed() {
    local name=$1 kib status
    shift
    /usr/bin/time -f '%e %M' -o "$work/time" "$@"
    status=$?
    read -r seconds kib <"$work/time"
    echo "sort: $name: exit $status, $seconds s, peak resident memory $((kib / 1024)) MiB"
    [ "$status" -eq 0 ] || exit 1
}
# Through wine-test-run: a run that Wine's own process spoils (it loses
# its server at the start, or dies after the program ended) is made once
# more and written to the tree's Testing/wine-crashes.log, which the end
# shows, so that neither reads as a fault of the sort.
tool=("$win/wine-test-run" "$win/bin/tervik.exe")
# shellcheck source=scripts/wine-faults.sh
. "$(dirname "$0")/wine-faults.sh"
watch_wine_faults "$win"
trap 'wine_faults; rm -rf "$work"' EXIT
timed "tervik sort" "${tool[@]}" sort -T "$work" -o "$work/out.txt" "$work/in.txt"
ours=$seconds
timed "LC_ALL=C sort" env LC_ALL=C sort -S 256M -T "$work" -o "$work/bytewise.txt" "$work/in.txt"
theirs=$seconds
timed "tervik sort --parallel=1" "${tool[@]}" sort --parallel=1 -T "$work" -o "$work/out1.txt" "$work/in.txt"
ours1=$seconds
timed "LC_ALL=C sort --parallel=1" env LC_ALL=C sort -S 256M --parallel=1 -T "$work" -o "$work/bytewise.txt" "$work/in.txt"
theirs1=$seconds
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "sort: time against LC_ALL=C sort: $(ratio "$ours" "$theirs")x with the default threads," \
    "$(ratio "$ours1" "$theirs1")x with one"
cmp -s "$work/out.txt" "$work/out1.txt" || { echo "sort: --parallel=1 gave other bytes"; exit 1; }
rm -f "$work/out1.txt"
left=$(find "$work" -name '*.tmp' | wc -l)
[ "$left" -eq 0 ] || { echo "sort: $left temporary files left"; exit 1; }
out_lines=$(wc -l <"$work/out.txt")
[ "$(stat -c %s "$work/out.txt")" -eq "$size" ] && [ "$out_lines" -eq "$lines" ] ||
    { echo "sort: the output has $out_lines lines, $(stat -c %s "$work/out.txt") bytes"; exit 1; }
# The same lines: both sides sorted bytewise agree.
if ! LC_ALL=C sort -S 1G "$work/out.txt" | cmp -s - "$work/bytewise.txt"; then
    echo "sort: the output does not hold the same lines"
    exit 1
fi
# Every neighbouring pair, by the tool's own --check.
"${tool[@]}" sort --check "$work/out.txt" || { echo "sort: the output is not in order"; exit 1; }
echo "sort: every line is there, every neighbouring pair in order; no temporary file left"
rm -f "$work/out.txt" "$work/bytewise.txt"

# A key: the same words two to a line ("word word", the same bytes), sorted
# by the second word (-k2 -t' ') and whole, each checked by --check.
paste -d ' ' - - <"$work/in.txt" >"$work/pairs.txt"
rm -f "$work/in.txt"
timed "tervik sort, two words a line, whole lines" "${tool[@]}" sort -T "$work" -o "$work/whole.txt" "$work/pairs.txt"
whole=$seconds
timed "tervik sort -k2 -t' '" "${tool[@]}" sort -k2 -t ' ' -T "$work" -o "$work/keyed.txt" "$work/pairs.txt"
keyed=$seconds
echo "sort: -k2 -t' ' against the whole lines: $(ratio "$keyed" "$whole")x"
"${tool[@]}" sort -c -k2 -t ' ' "$work/keyed.txt" || { echo "sort: the -k2 output is not in order"; exit 1; }
[ "$(wc -l <"$work/keyed.txt")" -eq "$(wc -l <"$work/pairs.txt")" ] || { echo "sort: -k2 lost lines"; exit 1; }
echo "sort: the -k2 output is in order and holds as many lines"
