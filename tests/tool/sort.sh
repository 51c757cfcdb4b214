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

# Bytes after a zero byte count: whole lines are compared.
printf 'x\0zzz\nx\0aaa\nx\nx\0aaa\n' | $TERVIK sort -u >"$work/zero"
printf 'x\nx\0aaa\nx\0zzz\n' >"$work/zero.want"
expect_same "lines differing after a zero byte stay apart, shorter first" "$work/zero" "$work/zero.want"
printf 'b\0\na\0b\na\n\0\n' | $TERVIK sort >"$work/zero2"
printf '\0\na\na\0b\nb\0\n' >"$work/zero2.want"
expect_same "a zero byte at either end of a line" "$work/zero2" "$work/zero2.want"

# The merge of runs from temporary files gives what the sort in memory
# gives: a 1 KiB limit makes hundreds of runs (and a second merge pass) of a
# text with repeats, both line ends, zero bytes and a last line without one.
big=$work/big.txt
for i in $(seq 1 200); do cat "$in"; printf 'x\0%d\r\n\n' $((i % 7)); done >"$big"
printf 'galas' >>"$big"
mkdir "$work/tmp"
for flags in "" "-r" "-u" "-f -u" "-r -u --string-sort" "-f -r"; do
    $TERVIK sort $flags "$big" >"$work/memory"
    $TERVIK sort $flags -S 1K -T "$work/tmp" "$big" >"$work/merged" 2>"$work/err"
    expect_same "merged runs equal the sort in memory${flags:+ with $flags}" "$work/merged" "$work/memory"
done
[ -z "$(ls -A "$work/tmp")" ] && pass "the run files are removed" || fail "left in -T: $(ls "$work/tmp")"
expect_status "a missing -T directory fails before anything is read" 1 $TERVIK sort -S 1K -T "$work/none" "$big"
grep -q "cannot use '$work/none' for temporary files: no such directory" "$work/err" &&
    pass "and says where and why" || fail "missing -T: $(cat "$work/err")"

# One output for every arrangement of the same lines.  With counts, word sort
# has a < aa, aa < -aA and -aA < a; compared as zero-terminated strings the
# three are in order.
printf 'a\naa\n-aA\n' >"$work/three.want"
for flags in "" "-f" "--string-sort" "-r" "-f -u"; do
    arrangements=("a aa -aA" "a -aA aa" "aa a -aA" "aa -aA a" "-aA a aa" "-aA aa a")
    for i in "${!arrangements[@]}"; do
        # shellcheck disable=SC2086  # one line a word
        printf '%s\n' ${arrangements[$i]} | $TERVIK sort $flags >"$work/three.$i" &
    done
    wait
    cp "$work/three.0" "$work/three.first"
    same=yes
    for i in "${!arrangements[@]}"; do
        cmp -s "$work/three.$i" "$work/three.first" ||
            same="no: ${arrangements[$i]} gave $(tr '\n' ' ' <"$work/three.$i")"
    done
    [ "$same" = yes ] && pass "six arrangements, one output${flags:+ with $flags}" || fail "arrangements${flags:+ with $flags}: $same"
    [ -n "$flags" ] || expect_same "a, aa, -aA in that order" "$work/three.first" "$work/three.want"
done

# Random short lines of hyphens, apostrophes, soft hyphens and case pairs (and
# a few zero bytes), against the order worked out by sort_reference.py:
# equal lines in input order, the same bytes for every -S (16K makes two
# merge passes), for one thread and for seven.
reference=$(dirname "$0")/sort_reference.py
/usr/bin/python3 "$reference" generate 30000 21 >"$work/random"
for flags in "" "-f" "--string-sort" "-f --string-sort" "-r" "-u" "-f -r -u" "--string-sort -u"; do
    # shellcheck disable=SC2086
    /usr/bin/python3 "$reference" sort $flags <"$work/random" >"$work/random.want"
    runs=("-S 16K" "-S 1M" "-S 256M --parallel 1" "-S 256M --parallel 7")
    for i in "${!runs[@]}"; do
        # shellcheck disable=SC2086
        $TERVIK sort $flags ${runs[$i]} -T "$work/tmp" "$work/random" >"$work/random.$i" 2>/dev/null &
    done
    wait
    wrong=""
    for i in "${!runs[@]}"; do cmp -s "$work/random.$i" "$work/random.want" || wrong="$wrong [${runs[$i]}]"; done
    [ -z "$wrong" ] && pass "30,000 random lines in the reference order${flags:+ with $flags}" ||
        fail "random lines${flags:+ with $flags}, differing from the reference with:$wrong"
done

# 300,000 lines of the soak's random words, which several threads part into
# buckets together: the same bytes on seven threads as on one, and the
# lines of the input.
"$(dirname "$0")/../../scripts/sort-words.sh" 300000 >"$work/words"
LC_ALL=C sort "$work/words" >"$work/words.bytewise"
for flags in "" "-r" "-f"; do
    # shellcheck disable=SC2086
    $TERVIK sort $flags --parallel 1 "$work/words" >"$work/words.1" 2>/dev/null &
    # shellcheck disable=SC2086
    $TERVIK sort $flags --parallel 7 "$work/words" >"$work/words.7" 2>/dev/null &
    wait
    cmp -s "$work/words.1" "$work/words.7" && LC_ALL=C sort "$work/words.7" | cmp -s - "$work/words.bytewise" &&
        pass "300,000 words: seven threads as one${flags:+ with $flags}" ||
        fail "300,000 words${flags:+ with $flags}: seven threads differ from one"
done

# --check: 0 on sorted and on empty input, 1 naming the first line out of order.
expect_status "--check of sorted lines" 0 $TERVIK sort --check "$work/three.want"
expect_status "--check of empty input" 0 $TERVIK sort -c "$work/empty"
expect_status "--check of the reference's output" 0 $TERVIK sort -c --string-sort -u "$work/random.want"
printf 'a\n-aA\naa\n' >"$work/unsorted"
expect_status "--check of unsorted lines" 1 $TERVIK sort -c "$work/unsorted"
grep -qF "tervik: sort: line 3 of '$work/unsorted' is out of order: aa" "$work/err" &&
    pass "and names the line" || fail "--check said: $(cat "$work/err")"
printf 'a\nA\n' >"$work/case"
expect_status "--check: equal lines are in order" 0 $TERVIK sort -c -f "$work/case"
expect_status "--check -u: equal neighbours are not" 1 $TERVIK sort -c -f -u <"$work/case"
grep -q "line 2 of standard input is out of order: A" "$work/err" && pass "and standard input is named" ||
    fail "--check -u said: $(cat "$work/err")"
# The line out of order as every terminal shows it: Windows-1251 bytes as
# \xNN, a backslash doubled, a zero byte as \0.
printf 'ель\nазот\\\0x\n' | iconv -f UTF-8 -t CP1251 >"$work/cyrillic"
expect_status "--check of Windows-1251 lines" 1 $TERVIK sort -c "$work/cyrillic"
grep -qxF "tervik: sort: line 2 of '$work/cyrillic' is out of order: \xE0\xE7\xEE\xF2\\\\\0x" "$work/err" &&
    pass "shows non-ASCII bytes as \xNN" || fail "--check said: $(cat "$work/err")"
expect_status "--check -r of ascending lines" 1 $TERVIK sort -c -r "$work/three.want"
expect_status "--check takes no -o" 2 $TERVIK sort -c -o "$work/out.txt" "$work/three.want"
expect_status "--parallel 0 is a usage error" 2 $TERVIK sort --parallel 0 "$in"

# A line longer than -S is held once: 64 MiB with -S 1M takes the line and
# Wine's own memory, not three times the line.
perl -e 'print "x" x (64 << 20), "\n"' >"$work/long"
/usr/bin/time -f %M -o "$work/peak" $TERVIK sort -S 1M "$work/long" >"$work/long.out"
expect_same "a 64 MiB line" "$work/long.out" "$work/long"
peak=$(tail -n 1 "$work/peak")
[ "$peak" -lt $(((64 + 48) << 10)) ] && pass "in $((peak >> 10)) MiB" || fail "a 64 MiB line took $((peak >> 10)) MiB"

# A line that --check has no memory for is named with the limit, as the
# sort names it: the 32-bit tool under an address limit of 1.5 GB, on a
# sparse file of zero bytes and no line end.
if [ "$own" = 14c ]; then
    truncate -s 1200M "$work/one-line"
    (ulimit -v 1500000 && $TERVIK sort -c "$work/one-line" >"$work/out" 2>"$work/err")
    got=$?
    [ "$got" -eq 1 ] && grep -qx "tervik: sort: not enough memory for a line of more than [0-9]* bytes" "$work/err" &&
        pass "--check names the longest line it could not hold" || fail "--check of a 1.2 GB line: exit $got ($(outputs))"
    rm -f "$work/one-line"
fi

# Room for it in the 32-bit tool: 4 GiB of addresses under a 64-bit system,
# in the release and in the build these tests run.
for exe in "$(dirname "$tool_exe")/tervik.exe" "$tool_exe"; do
    header=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
    characteristics=$(od -An -tu2 -j$((header + 22)) -N2 "$exe" | tr -d ' ')
    ((characteristics & 0x20)) && pass "${exe##*/} is large-address-aware" || fail "${exe##*/} is not large-address-aware"
done

# Empty lines only, many of them: bounded by -S, not by the line count.
head -c 3000000 /dev/zero | tr '\0' '\n' >"$work/empty-lines"
$TERVIK sort -S 1M -T "$work/tmp" "$work/empty-lines" >"$work/empty-lines.out"
expect_same "three million empty lines" "$work/empty-lines.out" "$work/empty-lines"

expect_status "unknown option is a usage error" 2 $TERVIK sort --bogus
expect_status "-o without a file is a usage error" 2 $TERVIK sort -o
expect_status "a missing input file fails" 1 $TERVIK sort "$work/no-such-file"
expect_status "an unwritable output fails" 1 $TERVIK sort -o "$work/no-such-dir/out.txt" "$in"

finish
