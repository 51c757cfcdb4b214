#!/usr/bin/env bash
# One option convention for every subcommand: the input positional or -i,
# -o/--output, --opt=value, joined flags, "--", --help describing every
# option, `tervik help COMMAND`, and the locale numbers.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

in=$FIXTURES/sort-input.txt
ansi=$FIXTURES/filters-ansi.txt
cd "$work" || exit 1
cp "$in" in.txt
cp "$ansi" a.txt
cp "$in" ./-dash.txt

# Each row: the arguments, and the file whose bytes the output must be
# ("out" means the file out.txt that the arguments write).
while IFS='|' read -r args want; do
    rm -f out.txt
    $TERVIK $args >stdout.txt 2>"$work/err"
    status=$?
    got=stdout.txt
    case $args in *out.txt*) got=out.txt ;; esac
    if [ "$status" -eq 0 ] && cmp -s "$got" "$FIXTURES/$want"; then pass "$args"; else
        fail "$args (exit $status; $(head -c 200 "$work/err"))"; fi
done <<'EOF_TABLE'
upper a.txt|filters-ansi-upper.txt
upper -i a.txt|filters-ansi-upper.txt
upper --input=a.txt|filters-ansi-upper.txt
upper a.txt -o out.txt|filters-ansi-upper.txt
upper --output out.txt a.txt|filters-ansi-upper.txt
upper --output=out.txt a.txt|filters-ansi-upper.txt
upper -oout.txt a.txt|filters-ansi-upper.txt
lower -i a.txt --output out.txt|filters-ansi-lower.txt
sort -i in.txt|sort-expected.txt
sort --output=out.txt in.txt|sort-expected.txt
sort -fu in.txt|sort-expected-fold-unique.txt
sort -f -u -- in.txt|sort-expected-fold-unique.txt
sort -- -dash.txt|sort-expected.txt
sort -S 1K -T . in.txt|sort-expected.txt
sort --buffer-size=1K --temporary-directory=. in.txt|sort-expected.txt
sort -S1K in.txt|sort-expected.txt
sort --rev in.txt|sort-expected-reverse.txt
sort --ignore-c --uniq in.txt|sort-expected-fold-unique.txt
sort -S 1 in.txt|sort-expected.txt
sort -S 10b in.txt|sort-expected.txt
sort -S 50% in.txt|sort-expected.txt
sort --buffer=1M --temp=. in.txt|sort-expected.txt
EOF_TABLE

# Usage errors: status 2 and one line naming the problem.
while IFS='|' read -r args message; do
    $TERVIK $args >"$work/out" 2>"$work/err" </dev/null
    status=$?
    if [ "$status" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF -- "$message" "$work/err"; then
        pass "$args: $message"
    else
        fail "$args: exit $status ($(outputs))"
    fi
done <<'EOF_TABLE'
upper a.txt a.txt|unexpected argument 'a.txt'
upper -i a.txt a.txt|the input is named twice
upper -o|'-o' needs a value (FILE)
upper --output|'--output' needs a value (FILE)
upper -o x -o y|'--output' given twice
sort --reverse=yes|'--reverse' takes no value
sort -x|unknown option '-x'
sort -S 10Q in.txt|-S takes a size
sort -S 1.5M in.txt|-S takes a size
sort -S 1KB in.txt|-S takes a size
sort --ign in.txt|ambiguous option '--ign' (--ignore-leading-blanks, --ignore-case)
sort -k 0 in.txt|'0' has field number 0
sort -k 1.0 in.txt|character 0 at the start
sort -k 1n in.txt|'n', which is not one of the key options b, f, r
sort -t ab in.txt|-t takes one character
sort --check=loud in.txt|--check takes diagnose-first, quiet or silent
sort -c in.txt in.txt|--check reads one input
install -f .|unknown option '-f'
install --arch|'--arch' needs a value
locale 4100x|not a locale type: '4100x'
locale 0x100000000|not a locale type: '0x100000000'
locale 4294967296|not a locale type: '4294967296'
locale 0x|not a locale type: '0x'
help frobnicate|unknown command 'frobnicate'
help sort extra|help: unexpected argument 'extra'
--help frobnicate|--help: unknown command 'frobnicate'
--version extra|--version: unexpected argument 'extra'
locale 4 abc|not a locale type: 'abc'
EOF_TABLE
[ ! -s "$work/out" ] && pass "a usage error comes before any output" || fail "output before the usage error: $(head -c 100 "$work/out")"

# An empty name is no standard stream nor the current directory.
for args in "sort -o" "upper -i" "sort -T" "upper" "install"; do
    # shellcheck disable=SC2086  # the command's words, then the empty one
    $TERVIK $args '' >"$work/out" 2>"$work/err" </dev/null
    status=$?
    [ "$status" -eq 2 ] && [ ! -s "$work/out" ] && grep -q "^tervik: ${args%% *}: .*''\|empty argument" "$work/err" &&
        pass "$args '': a usage error" || fail "$args '': exit $status ($(outputs))"
done
expect_status "sort -T of a file" 1 $TERVIK sort -T in.txt in.txt
grep -q "sort: cannot use 'in.txt' for temporary files: not a directory" "$work/err" && pass "says so" || fail "-T: $(outputs)"
expect_status "sort -T of a missing directory" 1 $TERVIK sort -T no-such-dir in.txt
grep -q "sort: cannot use 'no-such-dir' for temporary files: no such directory" "$work/err" && pass "names it" || fail "-T: $(outputs)"

# A full -T names the directory, where the system lets the test make one
# (a 64 KiB tmpfs, which needs root).
mkdir small
if mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
    head -c 3000000 /dev/zero | tr '\0' '\n' >lines.txt
    expect_status "sort -T onto a full file system" 1 $TERVIK sort -S 1M -T small lines.txt
    umount small
    grep -q "sort: cannot write a temporary file in 'small': disk full" "$work/err" && pass "names the directory" ||
        fail "full -T: $(outputs)"
fi

# help help and --help COMMAND are help too.
expect_status "help help" 0 $TERVIK help help
grep -q "^usage: tervik <command>" "$work/out" && pass "help help lists the commands" || fail "help help: $(outputs)"
expect_status "--help sort" 0 $TERVIK --help sort
grep -q "^usage: tervik sort" "$work/out" && pass "--help sort describes sort" || fail "--help sort: $(outputs)"

# Numbers of locale types: decimal (a leading zero is no octal) or 0x-hex.
while IFS='|' read -r arg shown; do
    $TERVIK locale "$arg" >"$work/out" 2>"$work/err"
    grep -q "^$shown " "$work/out" && pass "locale $arg shows $shown" || fail "locale $arg: $(cat "$work/out" "$work/err")"
done <<'EOF_TABLE'
4100|0x1004
0x1004|0x1004
0X1004|0x1004
074|0x004A
LOCALE_IDEFAULTANSICODEPAGE|0x1004
EOF_TABLE

# --help describes every option of the command's table, and help COMMAND
# shows the same text.
for command in check decode encode from-oem info install locale lower sort to-oem upper; do
    $TERVIK "$command" --help >"$work/help" 2>&1
    $TERVIK help "$command" >"$work/help2" 2>&1
    expect_same "help $command is $command --help" "$work/help" "$work/help2"
done
for option in --input --output --ignore-leading-blanks --ignore-case --string-sort --reverse --unique --stable --key \
    --field-separator --zero-terminated --merge '--check\[=WHEN\]' '-C  ' --buffer-size --temporary-directory --help; do
    grep -q -- "$option" <($TERVIK sort --help) && pass "sort --help describes $option" || fail "sort --help lacks $option"
done
for option in --arch --force; do
    grep -q -- "$option" <($TERVIK install --help) && pass "install --help describes $option" || fail "install --help lacks $option"
done
grep -q -- "--default CHAR" <($TERVIK encode --help) && pass "encode --help describes --default" || fail "encode --help lacks --default"

finish
