#!/usr/bin/env bash
# Interrupted runs: Ctrl-C (SIGINT, which Wine delivers to the console control
# handler as CTRL_C_EVENT) and SIGINT, SIGTERM and SIGKILL through the
# ./tervik wrapper stop a long sort with exit status 130 (137 for the kill of
# the wrapper), remove its temporary files, and leave the output file as it
# was; a kill that no handler sees still leaves no temporary file, as each is
# marked for deletion when it is created.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

wrapper=$(cd "$FIXTURES/../../.." && pwd)/tervik
big=$work/big.txt
# 1.5 million random lines of 1 to 20 letters, cut from a random text (a
# random letter for each byte of each line takes seven times as long).
perl -e 'srand 7; my $text = join "", map { chr(97 + int rand 26) } 1 .. 1 << 20;
    for (1 .. 1500000) { print substr($text, rand((1 << 20) - 20), 1 + int rand 20), "\n" }' >"$big"

# takers PID: the threads of process PID that take SIGINT, as IDs.  Wine
# turns SIGINT into Ctrl-C by starting a thread from its signal handler, on
# the thread the signal lands on; landed on one inside the C library's
# allocator, as the main thread opening a file can be, that start waits for
# that thread, itself, for ever.  So one idle thread alone may take it.
takers() {
    local task mask
    for task in /proc/"$1"/task/*; do
        mask=$(sed -n 's/^SigBlk:[[:space:]]*//p' "$task/status" 2>/dev/null)
        [ -n "$mask" ] && (((0x$mask & 2) == 0)) && echo "${task##*/}"
    done
}

# The Linux call that the taker sleeps in: futex, by its number on the
# tool's machine.  Asleep in a Windows wait it would be inside a request to
# Wine's server, and a process that the control handler ends then can leave
# "wine client error" on standard error.
futex_call=202
[ "$own" = 14c ] && futex_call=240

# interrupt NAME SIGNAL STATUS WHOM COMMAND...: runs COMMAND in the
# background, sends SIGNAL to WHOM (the process, its group as a terminal's
# Ctrl-C does, or the Wine process itself, which $TERVIK's wine-tool-run
# runs as its child) once the sort's runs are there, and checks the exit
# status, the one message and what is left.  The runs are made deleted on close in
# the call that creates them; the output's temporary, made earlier, gets its
# mark in the call after, a moment no kill should be aimed at.
interrupt() {
    local name=$1 signal=$2 want=$3 whom=$4; shift 4
    cases=$((cases + 1))
    local dir=$work/case-$cases
    mkdir "$dir"
    printf 'before\n' >"$dir/out.txt"
    # A script's background command starts with SIGINT ignored, which a
    # shell cannot undo; a terminal's or timeout's SIGINT finds it not so.
    [ "$whom" = group ] && set -m
    env --default-signal=INT "$@" sort -S 2M -T "$dir" -o "$dir/out.txt" "$big" 2>"$work/err" &
    local pid=$! tries=0
    set +m
    until ls "$dir"/tervik-sort-*.tmp >/dev/null 2>&1 || [ $tries -ge 300 ]; do sleep 0.1; tries=$((tries + 1)); done
    local tool  # the Wine process: the wrapper's child, or the command itself
    tool=$(pgrep -P "$pid" | head -n 1)
    [ -n "$tool" ] || tool=$pid
    local taking
    taking=$(takers "$tool")
    [ "$(echo "$taking" | wc -w)" -eq 1 ] && [ "$taking" != "$tool" ] &&
        pass "$name: one thread takes SIGINT, not the main one" ||
        fail "$name: the threads that take SIGINT: ${taking:-none} (the main thread is $tool)"
    local call
    call=$(cut -d' ' -f1 "/proc/$tool/task/${taking%% *}/syscall" 2>/dev/null)
    [ "$call" = "$futex_call" ] && pass "$name: the thread that takes SIGINT sleeps in Linux's futex" ||
        fail "$name: the thread that takes SIGINT is in Linux call '${call:-none}', not futex ($futex_call)"
    case $whom in
        group) kill "-$signal" -- "-$pid" ;;
        wine) kill "-$signal" "$tool" ;;
        *) kill "-$signal" "$pid" ;;
    esac
    { wait "$pid"; } 2>/dev/null  # no "Killed" line from the shell
    local status=$?
    [ "$status" -eq "$want" ] && pass "$name: exit $want" || fail "$name: exit $status ($(cat "$work/err"))"
    if [ "$want" -eq 130 ]; then
        [ "$(cat "$work/err")" = "tervik: sort: interrupted" ] && pass "$name: one message, naming the command" ||
            fail "$name: stderr $(cat "$work/err")"
    fi
    # A killed process's files are closed by the wine server just after it
    # ends, which on a busy machine can take seconds: wait for it, up to 30 s.
    tries=0
    until { [ "$(ls "$dir")" = out.txt ] && ! kill -0 "$tool" 2>/dev/null; } || [ $tries -ge 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ "$(ls "$dir")" = out.txt ] && pass "$name: the temporary files are removed" || fail "$name: left $(ls "$dir")"
    ! kill -0 "$tool" 2>/dev/null && pass "$name: the tool has stopped" || fail "$name: the tool runs on"
    printf 'before\n' | cmp -s - "$dir/out.txt" && pass "$name: the output is as it was" || fail "$name: output changed"
}

cases=0
interrupt "Ctrl-C" INT 130 wine $TERVIK
# ./tervik runs the 32-bit tool, whichever tree this is.
if [ "$own" = 14c ]; then
    interrupt "SIGINT to ./tervik" INT 130 process "$wrapper"
    interrupt "Ctrl-C at a terminal running ./tervik" INT 130 group "$wrapper"
    interrupt "SIGTERM to ./tervik" TERM 130 process "$wrapper"
    interrupt "SIGKILL to ./tervik" KILL 137 process "$wrapper"
fi
interrupt "SIGTERM to the Wine process itself" TERM 143 wine $TERVIK

finish
