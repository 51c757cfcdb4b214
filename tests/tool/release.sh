#!/usr/bin/env bash
# The tool as a user meets it: the self-check of the DLL beside it, install
# beside a host program, --version, --help of every subcommand, and the one
# stderr line with exit status 2 for a usage error.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

bin=$(dirname "${TERVIK##* }")
wine_run=${TERVIK% *}

# expect_one_error NAME COMMAND...: exit status 2 and exactly one line on stderr.
expect_usage_error() {
    local name=$1; shift
    expect_status "$name" 2 "$@"
    local lines
    lines=$(wc -l <"$work/err")
    [ "$lines" -eq 1 ] && grep -q '^tervik: ' "$work/err" && pass "$name: one error line" ||
        fail "$name: $lines lines on stderr: $(head -c 200 "$work/err")"
}

# --- check ----------------------------------------------------------------------
expect_status "check holds on the built DLL" 0 $TERVIK check
tail -n +2 "$work/out" | grep -v "PE headers" >"$work/report"
grep -v "PE headers" "$FIXTURES/release-check.txt" >"$work/report.want"
expect_same "check report" "$work/report" "$work/report.want"
kind="x86 (PE32)"; [ "$own" = 8664 ] && kind="x64 (PE32+)"
grep -q "^  ok    PE headers: $kind DLL" "$work/out" && pass "check names the DLL's machine" ||
    fail "check's machine line: $(grep 'PE headers' "$work/out")"
version=$(sed -n 's/.*version resource: \([0-9.]*\),.*/\1/p' "$work/out")

# A copy whose version resource names another file: check must notice.
copy=$work/copy
mkdir "$copy"
cp "$tool_exe" "$copy/tervik.exe"  # run through wine-tool-run, which reads its record
perl -pe 's/O\0r\0i\0g\0i\0n\0a\0l\0F\0i\0l\0e\0n\0a\0m\0e\0\0\0\Kt\0e\0r\0v\0i\0k\0/x\0e\0r\0v\0i\0k\0/' \
    "$bin/tervik.dll" >"$copy/tervik.dll"
expect_status "check fails on a DLL with another resource" 1 $wine_run "$copy/tervik.exe" check
grep -q '^  FAIL  version resource' "$work/out" && pass "check names the failing item" ||
    fail "check names the failing item: $(grep FAIL "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] && pass "check failure: one error line" || fail "check failure: $(cat "$work/err")"

# --- --version ------------------------------------------------------------------
expect_status "--version" 0 $TERVIK --version
printf 'tervik %s\n' "$version" >"$work/want"  # LF: a Linux host's line end
expect_same "--version is the DLL's version resource" "$work/out" "$work/want"
# ./tervik runs the 32-bit tool; through a link (one on PATH, say) too.
if [ "$own" = 14c ]; then
    mkdir "$work/path"
    ln -s "$(cd "$FIXTURES/../../.." && pwd)/tervik" "$work/path/tervik"
    expect_status "./tervik through a link" 0 env PATH="$work/path:$PATH" tervik --version
    expect_same "finds its own tree" "$work/out" "$work/want"
fi

# --- install ----------------------------------------------------------------------
# The DLL follows the machine of the programs in DIR.  A copy of the tool and
# its DLL stands in for dist/, in the release layout (x86/ and x64/ side by
# side), with the DLL of the other machine where it belongs.
dist=$work/dist
mkdir -p "$dist/x86" "$dist/x64"
own_dir=$dist/$own_name other_dll=$dist/$other_name/tervik.dll
cp "$bin/tervik.dll" "$own_dir/"
cp "$tool_exe" "$own_dir/tervik.exe"
# The other tree's real DLL when it is built, the headers of one otherwise.
other_tree=$bin/../../win64/bin
[ "$own" = 8664 ] && other_tree=$bin/../../win/bin
if [ -f "$other_tree/tervik.dll" ]; then cp "$other_tree/tervik.dll" "$other_dll"; else make_pe "$other_dll" "$other" dll; fi
tool="$wine_run $own_dir/tervik.exe"
make_pe "$work/x86.exe" 14c exe
make_pe "$work/x64.exe" 8664 exe
# Each row: the programs put in DIR, the options, the exit status, and the
# DLL that DIR holds afterwards (x86, x64 or none).
row=0
while IFS='|' read -r programs options status holds; do
    # A folder of its own for each row: one left by an earlier row would
    # still hold that row's DLL.
    row=$((row + 1)) dir=$work/host-$row
    mkdir "$dir"
    for p in $programs; do cp "$work/$p" "$dir/host-$p"; done
    $tool install $options "$dir" >"$work/out" 2>"$work/err"
    got=$? now=none
    cmp -s "$dir/tervik.dll" "$dist/x86/tervik.dll" && now=x86
    cmp -s "$dir/tervik.dll" "$dist/x64/tervik.dll" && now=x64
    name="install with '${programs:-no program}' ${options:+and $options }-> $status, $holds"
    if [ "$got" -eq "$status" ] && [ "$now" = "$holds" ]; then pass "$name"; else
        fail "$name (exit $got, DLL $now; $(head -c 200 "$work/err"))"; fi
done <<'EOF_TABLE'
x86.exe||0|x86
x64.exe||0|x64
x86.exe x86.exe||0|x86
||1|none
x86.exe x64.exe||1|none
|--arch x86|0|x86
|--arch=x64|0|x64
x86.exe x64.exe|--arch x64|0|x64
x86.exe|--arch arm|2|none
x86.exe|-f|2|none
EOF_TABLE
dir=$work/host-messages
mkdir "$dir"
$tool install "$dir" 2>"$work/err"
grep -q "holds no program (.exe)" "$work/err" && pass "install names an empty DIR" || fail "empty DIR: $(cat "$work/err")"
cp "$work/x86.exe" "$work/x64.exe" "$dir/"
$tool install "$dir" 2>"$work/err"
grep -q "x64.exe x64" "$work/err" && grep -q "x86.exe x86" "$work/err" && pass "install names both kinds of program" ||
    fail "mixed DIR: $(cat "$work/err")"
rm "$other_dll"
expect_status "install without the other machine's DLL fails" 1 $tool install --arch "$other_name" "$dir"
grep -q "no $other_name tervik.dll at '.*\\\\$other_name\\\\tervik.dll' (no such" "$work/err" && pass "install says where that DLL should be" ||
    fail "missing $other_name DLL: $(cat "$work/err")"

# The build tree, as `make build` leaves it, has the same layout: each tool
# installs the other tree's DLL, as the README says.
dir=$work/host-other
mkdir "$dir"
make_pe "$dir/host.exe" "$other" exe
expect_status "install from the build tree for an $other_name host" 0 $TERVIK install "$dir"
expect_same "it copies the other tree's DLL" "$dir/tervik.dll" "$other_tree/tervik.dll"

host=$work/host
expect_status "install refuses a missing directory" 1 $TERVIK install "$host"
grep -q "no such" "$work/err" && pass "install says the directory is missing" || fail "missing DIR: $(cat "$work/err")"
[ ! -e "$host" ] && pass "install creates no directory" || fail "install created $host"
mkdir "$host"
cp "$bin/tervik.exe" "$host/host.exe"
expect_status "install beside a host program" 0 $TERVIK install "$host"
expect_same "installed DLL" "$host/tervik.dll" "$bin/tervik.dll"
expect_status "install again over the same DLL" 0 $TERVIK install "$host"
printf 'another tervik.dll\n' >"$host/tervik.dll"
cp "$host/tervik.dll" "$work/other"
expect_status "install refuses to replace a different DLL" 1 $TERVIK install "$host"
expect_same "the different DLL is untouched" "$host/tervik.dll" "$work/other"
expect_status "install --force replaces it" 0 $TERVIK install --force "$host"
expect_same "replaced DLL" "$host/tervik.dll" "$bin/tervik.dll"
[ "$(ls "$host" | tr '\n' ' ')" = "host.exe tervik.dll " ] && pass "install leaves no temporary file" ||
    fail "install left: $(ls "$host")"
# A DLL of the other machine in DIR is named as such.
dir=$work/host-machine
mkdir "$dir"
if [ -f "$other_tree/tervik.dll" ]; then cp "$other_tree/tervik.dll" "$dir/"; else make_pe "$dir/tervik.dll" "$other" dll; fi
expect_status "install --arch $own_name over the $other_name DLL" 1 $TERVIK install --arch "$own_name" "$dir"
grep -q "tervik.dll' is the $other_name tervik.dll (.*), not the $own_name one; --force replaces it" "$work/err" &&
    pass "names the machine of the DLL it would replace" || fail "other machine's DLL: $(cat "$work/err")"

# A program that neither imports tervik.dll nor names it never loads it:
# install says so (and still installs).  Each row: the program, whether the
# note comes.
while IFS='|' read -r program note; do
    dir=$work/uses-$program
    mkdir "$dir"
    case $program in
        headers) make_pe "$dir/host.exe" "$own" exe ;;
        linked) cp "$bin/msvc_host.exe" "$dir/host.exe" ;;  # linked with tervik.lib
        by-name) cp "$bin/tervik.exe" "$dir/host.exe" ;;     # LoadLibrary of its full path
    esac
    $TERVIK install "$dir" >"$work/out" 2>"$work/err"
    got=$?
    said=no
    grep -q "no program in '$dir' imports tervik.dll or names it (host.exe)" "$work/err" && said=yes
    [ "$got" -eq 0 ] && [ -f "$dir/tervik.dll" ] && [ "$said" = "$note" ] && pass "install beside a $program host: note $note" ||
        fail "install beside a $program host: exit $got, note $said ($(outputs))"
done <<'EOF_TABLE'
headers|yes
linked|no
by-name|no
EOF_TABLE

expect_usage_error "install without DIR" $TERVIK install
expect_usage_error "install with two directories" $TERVIK install "$host" "$host"

# --- --help and usage errors ----------------------------------------------------
expect_status "--help" 0 $TERVIK --help
commands=$(sed -n 's/^  \([a-z-]*\)  .*/\1/p' "$work/out" | tr -d '\r' | sort | tr '\n' ' ')
want="check decode encode from-oem info install locale lower sort to-oem upper "
[ "$commands" = "$want" ] && pass "--help lists every subcommand" || fail "--help lists: $commands (wanted $want)"
for command in $commands; do
    expect_status "$command --help" 0 $TERVIK "$command" --help
    grep -q "^usage: tervik $command" "$work/out" && pass "$command --help shows its usage" ||
        fail "$command --help: $(head -c 200 "$work/out")"
    expect_usage_error "$command with an unknown option" $TERVIK "$command" --no-such-option </dev/null
done
expect_usage_error "no command" $TERVIK
expect_usage_error "unknown command" $TERVIK frobnicate
expect_usage_error "unknown option" $TERVIK --frobnicate

finish
