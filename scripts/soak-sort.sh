#!/usr/bin/env bash
# The long sort: tervik sort on a generated Windows-1251 text of 120 million
# lines (1.2 GB) with the default -S 256M, which makes it merge runs from
# temporary files.  Checks that the output holds every line of the input, in
# order (every 10,000th line, a sample across all runs, sorted by the tool in
# memory, stays as it is), that no temporary file is left, and prints the
# time and the peak memory of the Wine process.
#   scripts/soak-sort.sh WIN_TREE [LINES]
set -uo pipefail
win=${1:-build/win}
lines=${2:-${SOAK_SORT_LINES:-120000000}}
work=$(mktemp -d "${TMPDIR:-/tmp}/tervik-soak-sort.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A million random words of 1 to 17 letters (Latin and Cyrillic), drawn
# LINES times: about 10 bytes a line with its line end.
perl -e 'srand 1257; my @letters = (97 .. 122, 0xE0 .. 0xFF, 0xC0 .. 0xDF);
    my @words = map { join "", map { chr $letters[rand @letters] } 1 .. 1 + int rand 17 } 1 .. 1000000;
    my $n = $ARGV[0]; my $out = "";
    for (1 .. $n) { $out .= $words[rand @words] . "\n"; if (length $out > 1 << 20) { print $out; $out = "" } }
    print $out;' "$lines" >"$work/in.txt"
size=$(stat -c %s "$work/in.txt")
echo "sort: $lines lines, $size bytes"

/usr/bin/time -f '%e %M' -o "$work/time" "$win/wine-run" "$win/bin/tervik.exe" sort -T "$work" \
    -o "$work/out.txt" "$work/in.txt"
status=$?
read -r seconds kib <"$work/time"
echo "sort: exit $status, $seconds s, peak resident memory $((kib / 1024)) MiB"
[ "$status" -eq 0 ] || exit 1
left=$(find "$work" -name '*.tmp' | wc -l)
[ "$left" -eq 0 ] || { echo "sort: $left temporary files left"; exit 1; }
out_lines=$(wc -l <"$work/out.txt")
[ "$(stat -c %s "$work/out.txt")" -eq "$size" ] && [ "$out_lines" -eq "$lines" ] ||
    { echo "sort: the output has $out_lines lines, $(stat -c %s "$work/out.txt") bytes"; exit 1; }
# The same lines: both sides sorted bytewise agree.
if ! cmp -s <(LC_ALL=C sort -S 1G "$work/in.txt") <(LC_ALL=C sort -S 1G "$work/out.txt"); then
    echo "sort: the output does not hold the same lines"
    exit 1
fi
awk 'NR % 10000 == 0' "$work/out.txt" >"$work/sample.txt"
"$win/wine-run" "$win/bin/tervik.exe" sort "$work/sample.txt" >"$work/sample.sorted" || exit 1
cmp -s "$work/sample.txt" "$work/sample.sorted" || { echo "sort: the output is not in order"; exit 1; }
echo "sort: every line is there, in order; no temporary file left"
