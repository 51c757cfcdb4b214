#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own tree and runs each one
# for a set time on its seed corpus, all at once.  Any finding (a sanitizer
# report, a crash or a broken oracle) fails the run; the input that caused it
# is left in <tree>/artifacts/.
#   scripts/run-fuzz.sh TREE SECONDS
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
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 1
cmake --build "$tree" -j "${JOBS:-$(nproc)}" >/dev/null || { cmake --build "$tree" 2>&1 | tail -30; exit 1; }

mkdir -p "$tree/artifacts" "$tree/logs"
pids=() names=()
for target in "$tree"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    # New inputs go to the tree's own corpus; the committed seeds stay as they are.
    mkdir -p "$tree/corpus/$name" "$root/fuzz/corpus/$name"
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
        -artifact_prefix="$tree/artifacts/$name-" \
        "$tree/corpus/$name" "$root/fuzz/corpus/$name" >"$tree/logs/$name.log" 2>&1 &
    pids+=($!) names+=("$name")
done

status=0
for i in "${!pids[@]}"; do
    name=${names[$i]} log="$tree/logs/${names[$i]}.log"
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
        printf '%-24s %12s runs in %4s s, no finding\n' "$name" "$runs" "$time"
    else
        status=1
        echo "$name: FINDING (log: $log)"
        grep -m 20 -E 'ERROR|oracle violated|runtime error|SUMMARY|Test unit written' "$log"
    fi
done
exit $status
