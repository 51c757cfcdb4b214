#!/usr/bin/env bash
# The host tool (x86 or x64, under their Wine) with the ARM64 DLL: check
# reads its file (the loader of this tool's process cannot load it) and
# fails on a broken export table; install copies it beside ARM64 programs,
# or with --arch arm64, from ../arm64/ as the release and the build trees
# lay it out.
#   TERVIK="WINE_TOOL_RUN TERVIK_EXE" ARM64_DLL=... ARM64_EXE=... tool.sh
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/../tool/lib.sh"

expect_status "check holds on the ARM64 DLL" 0 $TERVIK check "$ARM64_DLL"
for line in "ok    PE headers: arm64 (PE32+) DLL" "ok    export table \"tervik.dll\": 18 functions, 18 names, ordinal base 1" \
    "ok    14 CharUpperA             in the export table" "ok    version resource: " "--    answers: not called"; do
    grep -qF -- "  $line" "$work/out" && pass "check: $line" || fail "check lacks '$line': $(outputs)"
done
[ "$(grep -c '^  ok ' "$work/out")" -eq 22 ] && pass "check: 22 checks" || fail "check: $(grep -c '^  ok ' "$work/out") checks"

perl -pe 's/CharUpperA\0/CharUpperX\0/' "$ARM64_DLL" >"$work/broken.dll"
expect_status "check fails on an ARM64 DLL without CharUpperA" 1 $TERVIK check "$work/broken.dll"
grep -q "FAIL  14 CharUpperA .* not exported by name" "$work/out" && pass "check names the missing export" ||
    fail "broken export: $(outputs)"

# Each row: the programs put in DIR, the options, the exit status, and
# whether DIR then holds the ARM64 DLL.
make_pe "$work/x64.exe" 8664 exe
cp "$ARM64_EXE" "$work/arm64.exe"
row=0
while IFS='|' read -r programs options status holds; do
    row=$((row + 1)) dir=$work/host-$row
    mkdir "$dir"
    for p in $programs; do cp "$work/$p" "$dir/host-$p"; done
    $TERVIK install $options "$dir" >"$work/out" 2>"$work/err"
    got=$? now=no
    cmp -s "$dir/tervik.dll" "$ARM64_DLL" && now=yes
    name="install with '${programs:-no program}' ${options:+and $options }-> $status, ARM64 DLL: $holds"
    if [ "$got" -eq "$status" ] && [ "$now" = "$holds" ]; then pass "$name"; else fail "$name (exit $got; $(outputs))"; fi
done <<'EOF_TABLE'
arm64.exe||0|yes
arm64.exe arm64.exe||0|yes
|--arch arm64|0|yes
x64.exe|--arch arm64|0|yes
arm64.exe x64.exe||1|no
arm64.exe|--arch x64|0|no
EOF_TABLE
$TERVIK install "$work/host-5" 2>"$work/err"  # the row of both machines
grep -q "host-arm64.exe arm64" "$work/err" && pass "install names the ARM64 program" || fail "mixed DIR: $(cat "$work/err")"
finish
