#!/usr/bin/env bash
# Runs every test: the Windows build under Wine, then the native build under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -uo pipefail
win=$1 native=$2
jobs=${JOBS:-$(nproc)}

# One wine server for the whole run: each Wine process then starts in a
# fraction of a second instead of several seconds.
. "$win/wine-env"
wineserver -p 120 >/dev/null 2>&1 || true
"$win/wine-run" cmd /c exit >/dev/null 2>&1 || true

status=0
echo "== tervik.dll under Wine"
ctest --test-dir "$win" --output-on-failure -j "$jobs" || status=1
echo "== native build with sanitizers"
ctest --test-dir "$native" --output-on-failure -j "$jobs" || status=1
echo "== fuzz targets, a few seconds each"
"$(dirname "$0")/run-fuzz.sh" "${3:-build/fuzz}" "${TERVIK_FUZZ_SECONDS:-8}" || status=1
exit $status
