#!/usr/bin/env bash
# The tool loads tervik.dll at run time: help, version and usage errors work
# without it, `check` reports a missing, unreadable or broken DLL in its own
# lines with status 1, and the commands that need it say why they cannot run.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

bin=$(dirname "${TERVIK##* }")
wine_run=${TERVIK% *}
alone=$work/alone
mkdir "$alone"
cp "$tool_exe" "$alone/tervik.exe"  # run through wine-tool-run, which reads its record
tool="$wine_run $alone/tervik.exe"

expect_status "--help without the DLL" 0 $tool --help
expect_status "--version without the DLL" 0 $tool --version
expect_status "help sort without the DLL" 0 $tool help sort
expect_status "a usage error without the DLL is still one" 2 $tool sort --bogus
expect_status "upper without the DLL fails" 1 $tool upper </dev/null
grep -q "^tervik: upper: cannot load '.*tervik.dll': .* (see tervik check)" "$work/err" &&
    pass "upper names the DLL it cannot load" || fail "upper without the DLL: $(cat "$work/err")"

# check PATH on damaged copies.  Each row: the name, how the file is made (no
# '|' in it), the line check must fail on (a pattern; both are expanded).
dll=$bin/tervik.dll
# file_end FILE: the end of the last section's bytes, from the headers.
file_end() {
    perl -e 'open my $f, "<:raw", $ARGV[0] or die; local $/; my $d = <$f>;
        my $pe = unpack "V", substr($d, 60, 4); my ($n, $opt) = unpack "v x12 v", substr($d, $pe + 6, 16);
        my $end = 0; for my $i (0 .. $n - 1) { my ($size, $at) = unpack "V V", substr($d, $pe + 24 + $opt + 40 * $i + 16, 8);
        $end = $at + $size if $size && $at + $size > $end } print $end' "$1"
}
# shellcheck disable=SC2034  # used by the rows below, through eval
size=$(stat -c %s "$dll") end=$(file_end "$dll")
while IFS='|' read -r name make line; do
    target=$work/$name.dll
    eval "$make"
    eval "line=\"$line\""
    $tool check "$target" </dev/null >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -eq 1 ] && grep -q "^  FAIL  $line" "$work/out" && [ "$(wc -l <"$work/err")" -eq 1 ]; then
        pass "check on a $name DLL: $line"
    else
        fail "check on a $name DLL (exit $got): $(tr -d '\r' <"$work/out" | grep FAIL) $(cat "$work/err")"
    fi
done <<'EOF_TABLE'
missing|:|file: missing (no such file)
directory|mkdir "$target"|file: is a directory
empty|: >"$target"|PE headers: not a program or DLL (no MZ header)
junk|perl -e 'print "ZZ", map { chr(int rand 256) } 1 .. 4094' >"$target"|PE headers: not a program or DLL
truncated|head -c 300 "$dll" >"$target"|PE headers: truncated
cut in its sections|head -c $((size / 2)) "$dll" >"$target"|file: truncated ($((size / 2)) of the $end bytes
cut near its end|head -c $((end * 9 / 10)) "$dll" >"$target"|file: truncated ($((end * 9 / 10)) of the $end bytes
cut a byte short|head -c $((end - 1)) "$dll" >"$target"|file: truncated ($((end - 1)) of the $end bytes
FIFO|mkfifo "$target"|file: not a regular file
dev-zero|ln -s /dev/zero "$target"|file: not a regular file
dev-null|ln -s /dev/null "$target"|file: not a regular file
program, not DLL|make_pe "$target" "$own" exe|PE headers: $own_name (PE32.*), not a DLL
other machine's|make_pe "$target" "$other" dll|PE headers: an $other_name (PE32.*) DLL; this tervik.exe is $own_name
EOF_TABLE

expect_status "check without a DLL beside the tool" 1 $tool check
grep -q "^  FAIL  file: missing" "$work/out" && pass "check says the DLL beside it is missing" ||
    fail "check without a DLL: $(cat "$work/out" "$work/err")"
expect_status "check PATH on a good copy elsewhere" 0 $tool check "$dll"
expect_status "check takes one PATH" 2 $tool check "$dll" "$dll"

finish
