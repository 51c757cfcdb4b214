#!/usr/bin/env bash
# make demo on a built tree shows the demo's own output and nothing else: no
# build chatter, no CMake warning.  Run once, from the 32-bit tree, and only
# when that tree is the one make builds (build/win of this repository).
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

root=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(cd "$(dirname "${TERVIK##* }")/.." && pwd)
if [ "$own" != 14c ] || [ "$tree" != "$root/build/win" ]; then
    pass "make demo is tried from the repository's own 32-bit tree only"
    finish
fi
# As a user types it, not as a make below `make test` would run.
cd "$root" || exit 1
expect_status "make demo" 0 env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make demo
"$root/scripts/demo.sh" "$tree" >"$work/demo" 2>&1
expect_same "make demo shows the demo's output alone" "$work/out" "$work/demo"
[ ! -s "$work/err" ] && pass "and nothing on standard error" || fail "make demo stderr: $(head -c 300 "$work/err")"

finish
