#!/usr/bin/env bash
# tervik upper, lower, to-oem, from-oem: bytes through the buffer exports, on
# standard streams and on -i/-o files, across block boundaries, and the exit
# codes.  The expected files were written byte for byte from the tables.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

dos=$FIXTURES/filters-dos.txt
ansi=$FIXTURES/filters-ansi.txt

$TERVIK from-oem <"$dos" >"$work/dos-ansi"
expect_same "from-oem turns a DOS text with box drawing into ANSI" "$work/dos-ansi" "$FIXTURES/filters-dos-ansi.txt"
$TERVIK to-oem <"$ansi" >"$work/ansi-oem"
expect_same "to-oem, look-alikes and low lines included" "$work/ansi-oem" "$FIXTURES/filters-ansi-oem.txt"
$TERVIK upper <"$ansi" >"$work/upper"
expect_same "upper maps the Cyrillic single pairs, leaves µ and 0x98" "$work/upper" "$FIXTURES/filters-ansi-upper.txt"
$TERVIK lower <"$ansi" >"$work/lower"
expect_same "lower" "$work/lower" "$FIXTURES/filters-ansi-lower.txt"

expect_status "-i and -o" 0 $TERVIK from-oem -i "$dos" -o "$work/named.txt"
expect_same "-o holds the translation" "$work/named.txt" "$FIXTURES/filters-dos-ansi.txt"
expect_status "-o before -i" 0 $TERVIK upper -o "$work/named-upper.txt" -i "$ansi"
expect_same "option order does not matter" "$work/named-upper.txt" "$FIXTURES/filters-ansi-upper.txt"
if ls "$work"/*tmp* >/dev/null 2>&1; then fail "-o left a temporary file"; else pass "-o left no temporary file"; fi

# More than two blocks of the filter, cut at a place that is no multiple of 16.
# repeat FILE OUT: FILE doubled until it passes 3 MiB, then cut to 3 MiB + 5.
repeat() {
    cp "$1" "$2"
    while [ "$(stat -c %s "$2")" -lt 3145733 ]; do cat "$2" "$2" >"$2.twice" && mv "$2.twice" "$2"; done
    truncate -s 3145733 "$2"
}
repeat "$ansi" "$work/big"
repeat "$FIXTURES/filters-ansi-upper.txt" "$work/big-upper"
$TERVIK upper -i "$work/big" >"$work/big-out"
expect_same "a 3 MiB input across block boundaries" "$work/big-out" "$work/big-upper"

: >"$work/empty"
$TERVIK lower <"$work/empty" >"$work/empty-out"
expect_same "empty input gives empty output" "$work/empty-out" "$work/empty"

expect_status "a missing input file is a failure" 1 $TERVIK to-oem -i "$work/none.txt" -o "$work/never.txt"
if [ -e "$work/never.txt" ]; then fail "a failed run left its output file"; else pass "a failed run leaves no output file"; fi
expect_status "unknown option is a usage error" 2 $TERVIK upper --bogus
expect_status "-i without a file is a usage error" 2 $TERVIK lower -i
expect_status "-o twice is a usage error" 2 $TERVIK to-oem -o "$work/a" -o "$work/b"
expect_status "--help succeeds" 0 $TERVIK from-oem --help

finish
