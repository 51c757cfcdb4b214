#!/usr/bin/env bash
# Files as a user names them: any name the system can hold, the output in
# place of the input, devices and pipes as outputs, and failures that say
# the system's reason, with the file name quoted the same way everywhere.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

in=$FIXTURES/sort-input.txt
sorted=$FIXTURES/sort-expected.txt
upper=$FIXTURES/filters-ansi-upper.txt
ansi=$FIXTURES/filters-ansi.txt
cd "$work" || exit 1

# Names beyond any ANSI code page, as input, as output and as a directory.
cp "$in" "слова.txt"
expect_status "sort reads a Cyrillic file name" 0 $TERVIK sort "слова.txt"
expect_same "and sorts it" "$work/out" "$sorted"
expect_status "sort -o writes a Lithuanian file name" 0 $TERVIK sort -o "ąčę.txt" "слова.txt"
expect_same "under that very name" "ąčę.txt" "$sorted"
[ ! -e ace.txt ] && pass "no look-alike name is written" || fail "ace.txt was written"
mkdir "каталог"
make_pe "каталог/programa.exe" "$own" exe
expect_status "install into a Cyrillic directory" 0 $TERVIK install "./каталог"
[ -f "каталог/tervik.dll" ] && pass "the DLL is there" || fail "no DLL in каталог"

# In place: sort reads everything first, the filters go through the temporary.
cp "$in" same.txt
expect_status "sort -o naming its input" 0 $TERVIK sort -o same.txt same.txt
expect_same "sorts the file in place" same.txt "$sorted"
cp "$ansi" f
expect_status "upper -i f -o f" 0 $TERVIK upper -i f -o f
expect_same "maps the file in place" f "$upper"

# A replaced file keeps its mode, and an output named through a link
# replaces the link's target, the link staying a link.  Each row: the mode
# of the file, the command.
while read -r mode command; do
    cp "$ansi" "kept-$mode"
    chmod "$mode" "kept-$mode"
    # shellcheck disable=SC2086  # the command's words
    $TERVIK $command -o "kept-$mode" "kept-$mode" >"$work/out" 2>"$work/err"
    got=$(stat -c %a "kept-$mode")
    [ "$got" = "$mode" ] && pass "$command -o f f keeps mode $mode" || fail "$command -o f f: mode $got ($(outputs))"
done <<'EOF_TABLE'
600 upper
755 upper
444 lower
600 sort
EOF_TABLE
# The owner and group too, where the system allows it: as root, always.
if [ "$(id -u)" -eq 0 ]; then
    cp "$ansi" owned.txt
    chown 4321:4322 owned.txt
    expect_status "upper -o f f of another user's file" 0 $TERVIK upper -o owned.txt owned.txt
    [ "$(stat -c %u:%g owned.txt)" = 4321:4322 ] && pass "keeps its owner and group" ||
        fail "owner now $(stat -c %u:%g owned.txt)"
fi
cp "$ansi" target.txt
chmod 640 target.txt
ln -s target.txt link.txt
expect_status "upper -o a link" 0 $TERVIK upper -o link.txt "$ansi"
[ -L link.txt ] && pass "the link stays a link" || fail "link.txt is no longer a link"
expect_same "its target holds the output" target.txt "$upper"
[ "$(stat -c %a target.txt)" = 640 ] && pass "the target keeps its mode" || fail "target mode $(stat -c %a target.txt)"
expect_status "sort -o the link of its input" 0 $TERVIK sort -o link.txt link.txt
[ -L link.txt ] && pass "sort leaves the link a link" || fail "sort replaced the link"

# A file with other hard links is rewritten in place once the output is
# complete: every name of it sees the output, as with sort -o.
while read -r command; do
    printf 'b\na\n' >linked.txt
    # shellcheck disable=SC2086  # the command's words
    $TERVIK $command linked.txt >"$work/want"
    ln -f linked.txt other-name.txt
    # shellcheck disable=SC2086
    $TERVIK $command -o other-name.txt linked.txt 2>"$work/err"
    [ "$(stat -c %h:%i linked.txt)" = "$(stat -c %h:%i other-name.txt)" ] && [ "$(stat -c %h linked.txt)" = 2 ] &&
        pass "$command -o a hard link keeps the link" || fail "$command -o a hard link: $(stat -c %h:%i linked.txt other-name.txt)"
    expect_same "and both names hold the output" other-name.txt "$work/want"
    cmp -s linked.txt other-name.txt || fail "$command: the names differ"
done <<'EOF_TABLE'
sort
upper
EOF_TABLE
[ -z "$(find . -name '*.tmp')" ] && pass "no temporary left beside a hard link" || fail "left: $(find . -name '*.tmp')"

# A name near the 255 bytes a file name may have: the temporary beside it
# must still fit.  The Lithuanian letters take two bytes each.
long=$(printf 'ž%.0s' $(seq 120)).txt
cp "$ansi" "$long"
expect_status "upper -o a 244-byte name" 0 $TERVIK upper -o "$long" "$long"
expect_same "replaces it" "$long" "$upper"

# Standard input and process substitution name the tool's own descriptors,
# which under Wine a file name would miss: ten times each, never a silent
# loss.
for try in $(seq 10); do
    $TERVIK upper -i /dev/fd/0 <"$ansi" >"$work/out-$try" 2>"$work/err" &&
        cmp -s "$work/out-$try" "$upper" && printf . || echo "try $try: $(cat "$work/err")"
done >"$work/tries"
[ "$(cat "$work/tries")" = .......... ] && pass "upper -i /dev/fd/0 from a pipe, ten times" || fail "/dev/fd/0: $(cat "$work/tries")"
for try in $(seq 10); do
    $TERVIK upper <(cat "$ansi") >"$work/out-$try" 2>"$work/err" &&
        cmp -s "$work/out-$try" "$upper" && printf . || echo "try $try: $(cat "$work/err")"
    $TERVIK sort <(cat "$in") >"$work/out-$try" 2>"$work/err" &&
        cmp -s "$work/out-$try" "$sorted" && printf . || echo "sort try $try: $(cat "$work/err")"
done >"$work/tries"
[ "$(cat "$work/tries")" = .................... ] && pass "upper and sort <(...), ten times each" ||
    fail "process substitution: $(cat "$work/tries")"
$TERVIK upper -o >(cat >"$work/substituted") "$ansi"
wait $!
expect_same "upper -o >(...)" "$work/substituted" "$upper"
# ./tervik hands the shell's descriptors over as they are, its own
# standard input included.
if [ "$own" = 14c ]; then
    wrapper=$(cd "$FIXTURES/../../.." && pwd)/tervik
    "$wrapper" upper /dev/fd/3 3<"$ansi" >"$work/fd3" </dev/null
    expect_same "./tervik upper /dev/fd/3" "$work/fd3" "$upper"
    "$wrapper" sort <(cat "$in") >"$work/substituted"
    expect_same "./tervik sort <(...)" "$work/substituted" "$sorted"
    "$wrapper" upper <"$ansi" >"$work/piped"
    expect_same "./tervik upper reads its standard input" "$work/piped" "$upper"
fi
expect_status "a descriptor that is not open" 1 $TERVIK upper -i /dev/fd/9
grep -q "cannot read '/dev/fd/9': no such open descriptor" "$work/err" && pass "is named as such" || fail "/dev/fd/9: $(outputs)"

# Outputs that are not regular files are written directly, leaving nothing
# beside them.  Each row: the output, the status, the reason on failure.
mkdir outdir
while IFS='|' read -r output status reason; do
    $TERVIK upper -o "$output" "$ansi" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -eq "$status" ] && { [ -z "$reason" ] || grep -qx "tervik: upper: cannot write '$output': $reason" "$work/err"; }; then
        pass "upper -o $output: $status${reason:+, $reason}"
    else
        fail "upper -o $output: exit $got ($(cat "$work/err"))"
    fi
done <<'EOF_TABLE'
/dev/null|0|
/dev/full|1|disk full
outdir|1|is a directory
no-such-dir/out.txt|1|no such directory
EOF_TABLE
$TERVIK upper -o /dev/stdout "$ansi" | cat >"$work/piped"
expect_same "-o /dev/stdout reaches the pipe" "$work/piped" "$upper"
[ -z "$(ls -A outdir)" ] && pass "nothing written into a directory output" || fail "outdir holds $(ls outdir)"
left=$(find "$work" -name '*.tmp')
[ -z "$left" ] && pass "no temporary file left" || fail "left: $left"

# Failures name the reason, for inputs too.
while IFS='|' read -r args message; do
    $TERVIK $args >/dev/null 2>"$work/err"
    grep -qx "tervik: $message" "$work/err" && pass "$args: $message" || fail "$args: $(cat "$work/err")"
done <<'EOF_TABLE'
sort outdir|sort: cannot read 'outdir': is a directory
sort none.txt|sort: cannot read 'none.txt': no such file
lower -i none.txt|lower: cannot read 'none.txt': no such file
sort -o outdir same.txt|sort: cannot write 'outdir': is a directory
decode -o /dev/full same.txt|decode: cannot write '/dev/full': disk full
EOF_TABLE

# A reader that is gone before the first write (true ends long before Wine
# has started the tool): on a Linux host the run ends as a Linux program
# that SIGPIPE ends, silently with status 141, whether the command writes
# through the C library or by itself, and to a pipe named by -o too.
for command in locale check "upper same.txt" "sort same.txt" "upper -o /dev/stdout same.txt"; do
    # shellcheck disable=SC2086  # the command's words
    $TERVIK $command 2>"$work/err" | true
    got=${PIPESTATUS[0]}
    [ "$got" -eq 141 ] && [ ! -s "$work/err" ] && pass "$command | true: status 141, no message" ||
        fail "$command | true: exit $got ($(cat "$work/err"))"
done
$TERVIK upper -o >(true) same.txt 2>"$work/err"
got=$?
[ "$got" -eq 141 ] && [ ! -s "$work/err" ] && pass "upper -o >(true): status 141, no message" ||
    fail "upper -o >(true): exit $got ($(cat "$work/err"))"

# Output lost on its way to standard output is a failure.
for command in info locale check --help "help sort" "sort same.txt" "upper same.txt"; do
    $TERVIK $command >/dev/full 2>"$work/err"
    got=$?
    [ "$got" -eq 1 ] && grep -q "disk full" "$work/err" && pass "$command >/dev/full fails" ||
        fail "$command >/dev/full: exit $got ($(cat "$work/err"))"
done

finish
