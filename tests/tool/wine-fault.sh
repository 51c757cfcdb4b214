#!/usr/bin/env bash
# The one fault of Wine that wine-tool-run sets apart, and nothing more: a
# run that ends with status 139 after the tool wrote down its exit status
# counts with that status and is logged; any other status stands as it came.
# A stand-in for wine-run plays each case; the real tool writes the record.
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

mkdir "$work/tree"
cp "$runner" "$work/tree/"
fake=$work/tree/wine-run
# Each row: what the stand-in writes to the record, how it ends (a status,
# or SEGV for a death by SIGSEGV), the status wine-tool-run must give, and
# whether the run is logged.
while IFS='|' read -r written ending want logged; do
    printf '#!/bin/sh\n%s\n' "$([ -n "$written" ] && echo "printf '$written\\n' >\"\$TERVIK_EXIT_RECORD\"")" >"$fake"
    if [ "$ending" = SEGV ]; then echo 'kill -SEGV $$' >>"$fake"; else echo "exit $ending" >>"$fake"; fi
    chmod +x "$fake"
    rm -rf "$work/tree/Testing"
    "$work/tree/${runner##*/}" tool.exe sort 2>/dev/null
    got=$?
    log=no
    grep -q "after the tool ended with status $want, which counts: tool.exe sort" "$work/tree/Testing/wine-crashes.log" 2>/dev/null && log=yes
    [ "$got" -eq "$want" ] && [ "$log" = "$logged" ] && pass "${written:-no record}, then $ending: $want, logged: $logged" ||
        fail "${written:-no record}, then $ending: exit $got (wanted $want), logged: $log (wanted $logged)"
done <<'EOF_TABLE'
exit 3|SEGV|3|yes
exit 0|SEGV|0|yes
|SEGV|139|no
exit|SEGV|139|no
exit 130|SEGV|130|yes
exit 0|1|1|no
exit 3|0|0|no
EOF_TABLE

finish
