#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own tree and runs each one
# for a set time on its seed corpus (scripts/fuzz-one.sh), all at once.  Any finding (a sanitizer
# report, a crash or a broken oracle) fails the run; the input that caused it
# is left in <tree>/artifacts/.
#   scripts/run-fuzz.sh TREE SECONDS     (SECONDS 0: build only)
set -uo pipefail
tree=${1:-build/fuzz} seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

# Runs that share a tree (make test from several work trees) take turns.
mkdir -p "$tree"
exec 9>"$tree/.lock"
flock 9

generator=()
[ -f "$tree/CMakeCache.txt" ] || generator=(-G Ninja)  # a tree made before keeps its generator
cmake -S "$root" -B "$tree" "${generator[@]}" -DTERVIK_FUZZ=ON -DTERVIK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTERVIK_FUZZ_TEST_SECONDS="${TERVIK_FUZZ_SECONDS:-8}" >/dev/null || exit 1
cmake --build "$tree" -j "${JOBS:-$(nproc)}" >/dev/null || { cmake --build "$tree" 2>&1 | tail -30; exit 1; }

# SECONDS 0 builds the tree and runs nothing (make test runs the targets
# as tests of its ctest run).
[ "$seconds" -eq 0 ] && exit 0
pids=() outputs=()
for target in "$tree"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    outputs+=("$tree/logs/$name.line")
    mkdir -p "$tree/logs"
    "$root/scripts/fuzz-one.sh" "$tree" "$name" "$seconds" >"$tree/logs/$name.line" &
    pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || status=1
    cat "${outputs[$i]}"
done
exit $status
