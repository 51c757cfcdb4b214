#!/usr/bin/env bash
# The run's end: every thread the tool started has ended before the process
# does.  A thread still alive then is stopped by Wine with SIGQUIT, and that
# stop races the main thread's exit: in a request to Wine's server the
# thread can print "wine client error" on standard error, and it was seen
# to take the exit status with it.  strace names each thread that Wine
# stops, in a usage error (the thread that takes SIGINT alone) and in a
# sort on four threads (the workers too).
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

if ! strace -f -o /dev/null true 2>/dev/null; then
    echo "skip: strace cannot trace here"
    exit 0
fi
perl -e 'srand 7; print map { join("", map { chr(97 + int rand 26) } 1 .. 1 + int rand 12), "\n" } 1 .. 20000' \
    >"$work/lines.txt"

# ends NAME STATUS ARGS...: the run of the tool with ARGS ends with STATUS
# and Wine stops none of its threads.
ends() {
    local name=$1 want=$2 status stopped
    shift 2
    # shellcheck disable=SC2086  # $TERVIK is a command with its arguments
    strace -f --decode-pids=comm -e trace=exit_group -e signal=SIGQUIT -o "$work/trace" \
        $TERVIK "$@" >/dev/null 2>"$work/err"
    status=$?
    [ "$status" -eq "$want" ] && pass "$name: exit $want" || fail "$name: exit $status ($(head -c 200 "$work/err"))"
    # The tool's threads carry its program's name; Wine's other processes
    # (the server, its services) are stopped so as they should be.
    stopped=$(grep -c '<tervik[^>]*> --- SIGQUIT' "$work/trace")
    [ "$stopped" -eq 0 ] && pass "$name: every thread of the tool ended before the process" ||
        fail "$name: Wine stopped $stopped thread(s) of the tool at its end"
}

ends "a usage error" 2 sort --no-such-option
ends "a sort on four threads" 0 sort --parallel 4 -o "$work/out.txt" "$work/lines.txt"
finish
