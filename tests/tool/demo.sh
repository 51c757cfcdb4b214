#!/usr/bin/env bash
# make demo keeps working: the demo runs to its end on the build tree under
# test, and each of its round trips gives back its input.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

bin=$(dirname "${TERVIK##* }")
tree=$(dirname "$bin")
expect_status "demo runs to its end" 0 "$(dirname "$0")/../../scripts/demo.sh" "$tree"
[ "$(grep -c 'yes, byte for byte' "$work/out")" -eq 2 ] && pass "both round trips give back their input" ||
    fail "round trips: $(grep 'gives back' "$work/out")"
[ ! -s "$work/err" ] && pass "demo writes nothing to standard error" || fail "demo stderr: $(head -c 300 "$work/err")"

finish
