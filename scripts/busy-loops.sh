# shellcheck shell=bash
# Sourced by the stress scripts: start_busy_loops CORES N starts N busy
# loops on the CPUs CORES (taskset's list), so that the tool runs crowded
# there; stop_busy_loops ends them (call it from the script's exit trap).
busy_loops=()
start_busy_loops() {
    local i
    for ((i = 0; i < $2; i++)); do
        taskset -c "$1" sh -c 'while :; do :; done' &
        busy_loops+=($!)
    done
}
stop_busy_loops() {
    [ ${#busy_loops[@]} -eq 0 ] || kill "${busy_loops[@]}" 2>/dev/null
}
