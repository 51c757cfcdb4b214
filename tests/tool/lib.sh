# shellcheck shell=bash
# Shared by the tool's end-to-end tests: $TERVIK runs tervik.exe under Wine,
# $FIXTURES holds the sample files.  Each check prints one line; the script
# fails when any check failed.
set -u
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# expect_status NAME STATUS COMMAND...: the command exits with STATUS.
expect_status() {
    local name=$1 want=$2; shift 2
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" -eq "$want" ]; then pass "$name"; else fail "$name (exit $got, wanted $want; $(head -c 200 "$work/err"))"; fi
}

# expect_same NAME FILE_A FILE_B: the two files are byte for byte equal.
expect_same() {
    if cmp -s "$2" "$3"; then pass "$1"; else fail "$1 ($2 and $3 differ)"; fi
}

finish() { [ "$failures" -eq 0 ]; exit $?; }
