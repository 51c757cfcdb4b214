#!/bin/sh
# Runs one ARM64 test under the ARM64 Wine, or skips it (status 77, which
# ctest counts as skipped) and says why where that Wine is not set up.
#   run-test.sh alone PROGRAM DLL [ARGUMENTS]: bin/PROGRAM.exe DLL ARGUMENTS
#     under ARM64 Wine; it must end with 0.
#   run-test.sh same-as-x64 PROGRAM DLL: bin/PROGRAM.exe against DLL under
#     ARM64 Wine, and x64/PROGRAM.exe against the x64 DLL under x64 Wine;
#     both must end with 0 and print the same lines.
# TERVIK_ARM64_WINE, TERVIK_ARM64_TREE and TERVIK_WIN64_TREE name the
# set-up, the ARM64 build tree and the x64 one.
mode=$1 program=$2 dll=$3
shift 3
if [ ! -f "$TERVIK_ARM64_WINE/ready" ]; then
    echo "skipped: no ARM64 Wine in $TERVIK_ARM64_WINE (scripts/setup-arm64-wine.sh sets it up)"
    exit 77
fi

# Wine's name for a file of this machine.
windows_path() { printf 'Z:%s' "$(readlink -f "$1")" | tr / '\\'; }

# Each side's standard output is its report; Wine's own lines go to the
# standard error, shown only when the test fails.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$TERVIK_ARM64_TREE/wine-run" "$TERVIK_ARM64_TREE/bin/$program.exe" "$(windows_path "$dll")" "$@" \
    >"$out/arm64" 2>"$out/arm64.err"
status=$?
cat "$out/arm64"
[ $status -eq 0 ] || { cat "$out/arm64.err"; echo "ARM64: $program ended with $status"; exit 1; }
[ "$mode" = alone ] && exit 0

. "$TERVIK_WIN64_TREE/wine-env"
"$TERVIK_WIN64_TREE/wine-run" "$TERVIK_ARM64_TREE/x64/$program.exe" \
    "$(windows_path "$TERVIK_WIN64_TREE/bin/tervik.dll")" >"$out/x64" 2>"$out/x64.err"
status=$?
[ $status -eq 0 ] || { cat "$out/x64" "$out/x64.err"; echo "x64: $program ended with $status"; exit 1; }
if ! diff -u --label x64 --label arm64 "$out/x64" "$out/arm64"; then
    echo "the ARM64 DLL does not answer as the x64 one"
    exit 1
fi
