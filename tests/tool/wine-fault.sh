#!/usr/bin/env bash
# The two faults of Wine that wine-tool-run and wine-test-run set apart,
# and nothing more.  Through wine-tool-run, a run that ends with status 139
# after the tool wrote down its exit status counts with that status, and a
# run that ends with status 1 before the tool started is made once more.
# Through wine-test-run, a run that ends with status 139, or with status 1
# and Wine's one line of a lost server at the start, is made once more.
# Each is logged; any other run stands as it came.  A stand-in for wine-run
# plays each case; the real tool writes the record.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

runner=${TERVIK% *}
record=$work/record
for case in "frobnicate|2" "--version|0"; do
    args=${case%|*} want=${case#*|}
    TERVIK_EXIT_RECORD=$record "${runner%/*}/wine-run" "$tool_exe" "$args" >/dev/null 2>&1
    [ "$(cat "$record" 2>/dev/null)" = "exit $want" ] && pass "tervik $args writes down 'exit $want'" ||
        fail "tervik $args: the record holds '$(cat "$record" 2>/dev/null)'"
done

# The release writes nothing down: the record is the tests' build's alone.
release=$(dirname "$tool_exe")/tervik.exe
TERVIK_EXIT_RECORD=$work/release-record "${runner%/*}/wine-run" "$release" --version >/dev/null 2>&1
[ ! -e "$work/release-record" ] && pass "the release tervik.exe writes no record" ||
    fail "the release tervik.exe wrote '$(cat "$work/release-record")'"
# names_record FILE: FILE holds the variable's name as the code asks for it,
# in UTF-16; the tests' build does, which shows the search can find it.
names_record() { perl -0777 -ne 'exit(index($_, join("\0", split //, "TERVIK_EXIT_RECORD")) < 0)' "$1"; }
names_record "$tool_exe" && ! names_record "$release" && pass "the release tervik.exe carries no record's code" ||
    fail "TERVIK_EXIT_RECORD in the release tervik.exe, or not in the tests' build"

# The stand-in plays one run a call: WRITTEN/ENDING[/SAID], where WRITTEN
# is what it leaves in the record (nothing: no record; '.': an empty one,
# as a tool that started), or, where no record is asked for, its output;
# ENDING its exit status, or SEGV for a death by SIGSEGV; and SAID a line
# on its standard error.
tree=$work/tree
mkdir "$tree"
cp "$runner" "${runner%/*}/wine-test-run" "$tree/"
cat >"$tree/wine-run" <<'EOF_STAND_IN'
#!/bin/bash
here=$(dirname "$0")
calls=$(($(cat "$here/calls") + 1))
echo $calls >"$here/calls"
IFS=/ read -r written ending said < <(sed -n "${calls}p" "$here/runs")
[ -n "$said" ] && echo "$said" >&2
if [ -z "${TERVIK_EXIT_RECORD:-}" ]; then
    [ -n "$written" ] && echo "$written"
elif [ "$written" = . ]; then
    : >"$TERVIK_EXIT_RECORD"
elif [ -n "$written" ]; then
    echo "$written" >"$TERVIK_EXIT_RECORD"
fi
[ "$ending" = SEGV ] && ulimit -c 0 && kill -SEGV $$  # no core file of it
exit "$ending"
EOF_STAND_IN
chmod +x "$tree/wine-run"
# Each row: the runner, the first run, the second (if the first is made
# again), the status the runner must give, and what its log must say.
lost="wine client error:0: recvmsg: Connection reset by peer"
while IFS='|' read -r which first second want logged; do
    printf '%s\n%s\n' "$first" "$second" >"$tree/runs"
    echo 0 >"$tree/calls"
    rm -rf "$tree/Testing"
    "$tree/$which" tool.exe sort >"$work/out" 2>/dev/null
    got=$? log=$(sed 's/^[-0-9]* [0-9:]* //' "$tree/Testing/wine-crashes.log" 2>/dev/null)
    shown="$which: ${first/$lost/the lost server}${second:+ then ${second/$lost/the lost server}}"
    if [ "$got" -eq "$want" ] && [ "$(cat "$tree/calls")" -eq $((1 + (${#second} > 0))) ] &&
        { [ -z "$logged" ] && [ -z "$log" ] || [[ $log == "$logged"*": tool.exe sort" ]]; }; then
        pass "$shown: $want${logged:+, logged}"
    else
        fail "$shown: exit $got (wanted $want), $(cat "$tree/calls") runs, logged '$log'"
    fi
done <<EOF_TABLE
${runner##*/}|exit 3/SEGV||3|status 139 (Wine's process died of SIGSEGV) after the tool ended with status 3
${runner##*/}|exit 0/SEGV||0|status 139
${runner##*/}|exit 130/SEGV||130|status 139
${runner##*/}|./SEGV||139|
${runner##*/}|/SEGV||139|
${runner##*/}|exit/SEGV||139|
${runner##*/}|/1|exit 0/0|0|status 1 before the tool ran
${runner##*/}|/1|/1|1|status 1 before the tool ran
${runner##*/}|./1||1|
${runner##*/}|/2||2|
${runner##*/}|exit 3/0||0|
${runner##*/}|exit 0/1||1|
wine-test-run|/SEGV|[  PASSED  ]/0|0|status 139
wine-test-run|$lost/1|[  PASSED  ]/0|0|status 1 (Wine's process lost the wine server at its start)
wine-test-run|$lost/1|$lost/1|1|status 1
wine-test-run|wine client error:4c: recvmsg: Connection reset by peer/1||1|
wine-test-run|$lost/2||2|
wine-test-run|[  FAILED  ]/1||1|
EOF_TABLE

# Through wine-tool-run, a run made once more leaves only the second run's
# standard error (the lost server's line goes to the log), and a run that
# counts gives its own.
while IFS='|' read -r first second want; do
    printf '%s\n%s\n' "$first" "$second" >"$tree/runs"
    echo 0 >"$tree/calls"
    "$tree/${runner##*/}" tool.exe sort >/dev/null 2>"$work/err"
    shown="${first/$lost/the lost server}${second:+ then $second}"
    [ "$(cat "$work/err")" = "$want" ] && pass "wine-tool-run: $shown: standard error '$want'" ||
        fail "wine-tool-run: $shown: standard error '$(cat "$work/err")' (wanted '$want')"
done <<EOF_TABLE
/1/$lost|exit 0/0/sorted|sorted
/1/$lost|/1/$lost|$lost
exit 2/2/refused||refused
EOF_TABLE

finish
