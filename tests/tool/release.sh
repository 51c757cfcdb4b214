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
tail -n +2 "$work/out" >"$work/report"
expect_same "check report" "$work/report" "$FIXTURES/release-check.txt"
version=$(sed -n 's/.*version resource: \([0-9.]*\),.*/\1/p' "$work/out")

# A copy whose version resource names another file: check must notice.
copy=$work/copy
mkdir "$copy"
cp "$bin/tervik.exe" "$copy/"
perl -pe 's/O\0r\0i\0g\0i\0n\0a\0l\0F\0i\0l\0e\0n\0a\0m\0e\0\0\0\Kt\0e\0r\0v\0i\0k\0/x\0e\0r\0v\0i\0k\0/' \
    "$bin/tervik.dll" >"$copy/tervik.dll"
expect_status "check fails on a DLL with another resource" 1 $wine_run "$copy/tervik.exe" check
grep -q '^  FAIL  version resource' "$work/out" && pass "check names the failing item" ||
    fail "check names the failing item: $(grep FAIL "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] && pass "check failure: one error line" || fail "check failure: $(cat "$work/err")"

# --- --version ------------------------------------------------------------------
expect_status "--version" 0 $TERVIK --version
printf 'tervik %s\r\n' "$version" >"$work/want"
expect_same "--version is the DLL's version resource" "$work/out" "$work/want"

# --- install --------------------------------------------------------------------
host=$work/host
expect_status "install refuses a missing directory" 1 $TERVIK install "$host"
[ ! -e "$host" ] && pass "install creates no directory" || fail "install created $host"
mkdir "$host"
expect_status "install into an empty directory" 0 $TERVIK install "$host"
expect_same "installed DLL" "$host/tervik.dll" "$bin/tervik.dll"
expect_status "install again over the same DLL" 0 $TERVIK install "$host"
printf 'another tervik.dll\n' >"$host/tervik.dll"
cp "$host/tervik.dll" "$work/other"
expect_status "install refuses to replace a different DLL" 1 $TERVIK install "$host"
expect_same "the different DLL is untouched" "$host/tervik.dll" "$work/other"
expect_status "install --force replaces it" 0 $TERVIK install --force "$host"
expect_same "replaced DLL" "$host/tervik.dll" "$bin/tervik.dll"
[ "$(ls "$host")" = tervik.dll ] && pass "install leaves no temporary file" || fail "install left: $(ls "$host")"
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
