#!/usr/bin/env bash
# Interrupted runs: Ctrl-C (SIGINT, which Wine delivers to the console control
# handler as CTRL_C_EVENT) and SIGTERM through the ./tervik wrapper stop a
# long sort with exit status 130, remove its temporary files, and leave the
# output file as it was; a kill that no handler sees still leaves no
# temporary file, as each is marked for deletion when it is created.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

wrapper=$(cd "$FIXTURES/../../.." && pwd)/tervik
big=$work/big.txt
perl -e 'srand 7; for (1 .. 1500000) { print join("", map { chr(97 + int rand 26) } 1 .. 1 + int rand 20), "\n" }' >"$big"

# interrupt NAME SIGNAL STATUS COMMAND...: runs COMMAND in the background,
# sends SIGNAL once its temporaries are there, and checks the exit status and
# what is left.
interrupt() {
    local name=$1 signal=$2 want=$3; shift 3
    local dir=$work/$signal
    mkdir "$dir"
    printf 'before\n' >"$dir/out.txt"
    "$@" sort -S 2M -o "$dir/out.txt" "$big" 2>"$work/err" &
    local pid=$! tries=0
    until ls "$dir"/*.tmp >/dev/null 2>&1 || [ $tries -ge 300 ]; do sleep 0.1; tries=$((tries + 1)); done
    kill "-$signal" "$pid"
    wait "$pid"
    local status=$?
    [ "$status" -eq "$want" ] && pass "$name: exit $want" || fail "$name: exit $status ($(cat "$work/err"))"
    # A killed process's files are closed by the wine server just after it
    # ends, which on a busy machine can take seconds: wait for it, up to 30 s.
    tries=0
    until [ "$(ls "$dir")" = out.txt ] || [ $tries -ge 300 ]; do sleep 0.1; tries=$((tries + 1)); done
    [ "$(ls "$dir")" = out.txt ] && pass "$name: the temporary files are removed" || fail "$name: left $(ls "$dir")"
    printf 'before\n' | cmp -s - "$dir/out.txt" && pass "$name: the output is as it was" || fail "$name: output changed"
}

interrupt "Ctrl-C" INT 130 $TERVIK
# ./tervik runs the 32-bit tool, whichever tree this is.
[ "$own" = 14c ] && interrupt "SIGTERM through ./tervik" TERM 130 "$wrapper"
interrupt "SIGTERM to the Wine process itself" TERM 143 $TERVIK

finish
