#!/usr/bin/env bash
# make demo keeps working: the demo runs to its end on the build tree under
# test, each of its round trips gives back its input, and the Python
# module's order of the word list is the tool's (where make python has built
# the module).
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

bin=$(dirname "${TERVIK##* }")
tree=$(dirname "$bin")
expect_status "demo runs to its end" 0 "$(dirname "$0")/../../scripts/demo.sh" "$tree"
[ "$(grep 'gives back' "$work/out" | grep -c 'yes, byte for byte')" -eq 2 ] && pass "both round trips give back their input" ||
    fail "round trips: $(grep 'gives back' "$work/out")"
if grep -q 'the same order as tervik sort' "$work/out"; then
    grep -q 'the same order as tervik sort above: yes, byte for byte' "$work/out" &&
        pass "Python's sort key orders the word list as tervik sort does" ||
        fail "$(grep 'the same order as tervik sort' "$work/out")"
fi
[ ! -s "$work/err" ] && pass "demo writes nothing to standard error" || fail "demo stderr: $(head -c 300 "$work/err")"

finish
