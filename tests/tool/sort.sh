#!/usr/bin/env bash
# tervik sort: the collation order on Windows-1251 lines, line ends kept as
# read, the options, the output file, and the exit codes.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

in=$FIXTURES/sort-input.txt

# The input mixes LF and CRLF, and its last line has no line end: it gets the
# line end of the line before it.
$TERVIK sort <"$in" >"$work/default" 2>"$work/err"
expect_same "word sort, small letter before capital, from standard input" "$work/default" "$FIXTURES/sort-expected.txt"

$TERVIK sort "$in" >"$work/from-file"
expect_same "a file argument reads like standard input" "$work/from-file" "$FIXTURES/sort-expected.txt"

$TERVIK sort --string-sort <"$in" >"$work/string"
expect_same "string sort weighs the hyphen-minus" "$work/string" "$FIXTURES/sort-expected-string.txt"

$TERVIK sort -r <"$in" >"$work/reverse"
expect_same "reverse keeps equal lines in input order" "$work/reverse" "$FIXTURES/sort-expected-reverse.txt"

$TERVIK sort -f -u <"$in" >"$work/fold-unique"
expect_same "ignore case and unique keep the first of the equal lines" "$work/fold-unique" "$FIXTURES/sort-expected-fold-unique.txt"
$TERVIK sort --ignore-case --unique <"$in" >"$work/fold-unique-long"
expect_same "long option names" "$work/fold-unique-long" "$FIXTURES/sort-expected-fold-unique.txt"
$TERVIK sort -fu <"$in" >"$work/fold-unique-joined"
expect_same "joined short options" "$work/fold-unique-joined" "$FIXTURES/sort-expected-fold-unique.txt"

printf 'old contents\n' >"$work/out.txt"
expect_status "-o replaces the file" 0 $TERVIK sort -o "$work/out.txt" "$in"
expect_same "-o writes the sorted lines" "$work/out.txt" "$FIXTURES/sort-expected.txt"
if ls "$work"/*tmp* >/dev/null 2>&1; then fail "-o left a temporary file"; else pass "-o left no temporary file"; fi

: >"$work/empty"
$TERVIK sort <"$work/empty" >"$work/empty-out"
expect_same "empty input gives empty output" "$work/empty-out" "$work/empty"

expect_status "unknown option is a usage error" 2 $TERVIK sort --bogus
expect_status "-o without a file is a usage error" 2 $TERVIK sort -o
expect_status "two input files are a usage error" 2 $TERVIK sort "$in" "$in"
expect_status "a missing input file fails" 1 $TERVIK sort "$work/no-such-file"
expect_status "an unwritable output fails" 1 $TERVIK sort -o "$work/no-such-dir/out.txt" "$in"

finish
