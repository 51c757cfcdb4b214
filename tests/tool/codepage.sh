#!/usr/bin/env bash
# tervik decode and encode: Windows-1257 to UTF-8 and back through the two
# conversions, on standard streams and -i/-o files, across block boundaries;
# characters without a byte, the default byte, input that is not UTF-8.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

ansi=$FIXTURES/codepage-lithuanian.1257.txt
utf8=$FIXTURES/codepage-lithuanian.utf8.txt

$TERVIK decode <"$ansi" >"$work/decoded"
expect_same "decode a Lithuanian text" "$work/decoded" "$utf8"
expect_status "encode it back" 0 $TERVIK encode -i "$utf8" -o "$work/encoded"
expect_same "encode gives the Windows-1257 bytes" "$work/encoded" "$ansi"
$TERVIK decode -i "$FIXTURES/codepage-all-bytes.bin" -o "$work/all.utf8"
expect_same "decode every byte, the undefined ones completed" "$work/all.utf8" "$FIXTURES/codepage-all-bytes.utf8.txt"
$TERVIK encode <"$work/all.utf8" >"$work/all.bin"
expect_same "every byte round trips" "$work/all.bin" "$FIXTURES/codepage-all-bytes.bin"

# Characters without a byte: the default byte, a count and status 1; the
# output is still complete.
printf 'a\xd0\x96b\xf0\x9f\x98\x80c\n' >"$work/foreign"
expect_status "characters without a byte give status 1" 1 $TERVIK encode -i "$work/foreign" -o "$work/foreign.out"
grep -q "^tervik: encode: 2 characters had no byte" "$work/err" && pass "the count is on standard error" ||
    fail "the count is on standard error ($(cat "$work/err"))"
printf 'a?b?c\n' >"$work/foreign.want"
expect_same "one '?' per character, one outside the BMP too" "$work/foreign.out" "$work/foreign.want"
$TERVIK encode --default '*' <"$work/foreign" >"$work/star" 2>/dev/null
printf 'a*b*c\n' >"$work/star.want"
expect_same "--default sets the byte" "$work/star" "$work/star.want"

# --default: one character, taken from the wide command line and mapped by the
# module's WideCharToMultiByte.  Each row: the argument, the exit status, the
# byte that stands in for Ж (when the status is 1).
while IFS='|' read -r arg status byte; do
    printf 'a\xd0\x96' | $TERVIK encode --default "$arg" >"$work/default.out" 2>"$work/err"
    got=$?
    want=""
    [ -n "$byte" ] && printf "a\\x$byte" >"$work/default.want" && want=$(hex <"$work/default.want")
    if [ "$got" -eq "$status" ] && { [ -z "$byte" ] || [ "$(hex <"$work/default.out")" = "$want" ]; }; then
        pass "--default '$arg': status $status${byte:+, byte 0x$byte}"
    else
        fail "--default '$arg': status $got, bytes $(hex <"$work/default.out") ($(cat "$work/err"))"
    fi
done <<'EOF_TABLE'
ą|1|e0
Ž|1|de
*|1|2a
Ж|2|
ab|2|
|2|
😀|2|
EOF_TABLE
grep -q "has no byte in Windows-1257" <(printf x | $TERVIK encode --default 'Ж' 2>&1) &&
    pass "a --default without a byte is named as such" || fail "a --default without a byte is named as such"

# A leading byte order mark is dropped, also when it comes a byte at a time;
# one later in the text is a character like any other (U+FEFF has no byte).
printf '\xef\xbb\xbfa\xc4\x85\n' | $TERVIK encode >"$work/bom.out"
printf 'a\xe0\n' >"$work/bom.want"
expect_same "a leading byte order mark is dropped" "$work/bom.out" "$work/bom.want"
{ printf '\xef'; sleep 0.3; printf '\xbb'; sleep 0.3; printf '\xbfz'; } | $TERVIK encode >"$work/bom-slow.out"
printf 'z' >"$work/bom-slow.want"
expect_same "a byte order mark split across reads is dropped" "$work/bom-slow.out" "$work/bom-slow.want"
printf 'a\xef\xbb\xbf' >"$work/late-bom"
expect_status "a byte order mark after the start counts as a unit without a byte" 1 \
    $TERVIK encode -i "$work/late-bom" -o "$work/late-bom.out"
printf 'a?' >"$work/late-bom.want"
expect_same "the late byte order mark became the default byte" "$work/late-bom.out" "$work/late-bom.want"

# Input that is not UTF-8: the offset of the bad byte, and no output file.
printf 'ab\xc3(cd' >"$work/bad"
expect_status "invalid UTF-8 is a failure" 1 $TERVIK encode -i "$work/bad" -o "$work/bad.out"
grep -q "byte offset 2" "$work/err" && pass "the error names the byte offset" || fail "the error names the byte offset ($(cat "$work/err"))"
if [ -e "$work/bad.out" ]; then fail "invalid input left an output file"; else pass "invalid input leaves no output file"; fi
printf 'ab\xc4' >"$work/cut"
expect_status "a sequence cut by the end of the input is a failure" 1 $TERVIK encode -i "$work/cut"
grep -q "byte offset 2" "$work/err" && pass "the cut sequence is named" || fail "the cut sequence is named ($(cat "$work/err"))"
# A stream gets everything before the bad byte, however many blocks that is.
printf 'ab\xffcd' | $TERVIK encode >"$work/bad-stream" 2>/dev/null
[ "$(cat "$work/bad-stream")" = ab ] && pass "a stream gets what comes before the bad byte" ||
    fail "stream before the bad byte: $(od -c "$work/bad-stream" | head -2)"
perl -e 'print "a" x 3000000, "\xff"' | $TERVIK encode 2>/dev/null | wc -c >"$work/bad-count"
[ "$(cat "$work/bad-count")" -eq 3000000 ] && pass "three blocks before a bad byte all arrive" ||
    fail "before a bad byte after 3 MB: $(cat "$work/bad-count") bytes"
for sequence in '\xc0\xaf' '\xed\xa0\x80' '\xf4\x90\x80\x80' '\x80'; do
    printf "x$sequence" >"$work/odd"
    expect_status "rejects $sequence (overlong, surrogate, past U+10FFFF, stray)" 1 $TERVIK encode -i "$work/odd"
done

# A two-byte sequence across the 1 MiB block boundary, and a larger input.
{ head -c 1048575 /dev/zero | tr '\0' 'a'; printf '\xc4\x85z'; } >"$work/straddle"
{ head -c 1048575 /dev/zero | tr '\0' 'a'; printf '\xe0z'; } >"$work/straddle.want"
$TERVIK encode -i "$work/straddle" -o "$work/straddle.out"
expect_same "a sequence cut by the block boundary" "$work/straddle.out" "$work/straddle.want"
$TERVIK decode <"$work/straddle.want" >"$work/straddle.back"
expect_same "and decoded back" "$work/straddle.back" "$work/straddle"
# A character without a byte across the boundary: one default byte, counted once.
{ head -c 1048575 /dev/zero | tr '\0' 'a'; printf '\xd0\x96z'; } >"$work/straddle-foreign"
{ head -c 1048575 /dev/zero | tr '\0' 'a'; printf '?z'; } >"$work/straddle-foreign.want"
expect_status "a character without a byte across the boundary" 1 $TERVIK encode -i "$work/straddle-foreign" \
    -o "$work/straddle-foreign.out"
grep -q "^tervik: encode: 1 character had no byte" "$work/err" && pass "it is counted once" ||
    fail "it is counted once ($(cat "$work/err"))"
expect_same "and becomes one default byte" "$work/straddle-foreign.out" "$work/straddle-foreign.want"

: >"$work/empty"
$TERVIK encode <"$work/empty" >"$work/empty-out"
expect_same "empty input gives empty output" "$work/empty-out" "$work/empty"
expect_status "unknown option is a usage error" 2 $TERVIK decode --bogus
expect_status "-i twice is a usage error" 2 $TERVIK encode -i a -i b
expect_status "--help succeeds" 0 $TERVIK encode --help

finish
