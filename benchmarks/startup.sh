#!/usr/bin/env bash
# Start-up time (from starting the program until its window is visible, under Xvfb with openbox)
# and peak resident memory after start, against a minimal Qt program that shows one empty window.
# Runs the two in turn; prints the medians and their ratios. Usage: startup.sh <build folder> [runs]
set -euo pipefail
build=$1
runs=${2:-11}
documents=$(cd "$(dirname "$0")/../documents" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../scripts/xsession.sh"

# run <title> <command...>: prints "milliseconds-to-visible peak-kB".
run() {
    local title=$1 start pid window= ms hwm
    shift
    start=$(date +%s%N)
    "$@" &
    pid=$!
    while [ -z "$window" ]; do
        window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1 || true)
        [ $(($(date +%s%N) - start)) -lt 10000000000 ] || fail "no window '$title'"
    done
    ms=$((($(date +%s%N) - start) / 1000000))
    sleep 1 # what it settles at after start
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$ms $hwm"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

program_runs=() minimal_runs=() text_runs=()
for _ in $(seq "$runs"); do
    program_runs+=("$(cd "$documents" && run '^ASCII tabulka$' "$build/src/app/ascii-tabulka")")
    minimal_runs+=("$(run '^minimal$' "$build/benchmarks/minimal_window")")
    text_runs+=("$(run '^minimal$' "$build/benchmarks/minimal_window" --text)")
done
tt=$(printf '%s\n' "${text_runs[@]}" | cut -d' ' -f1 | median)
tm=$(printf '%s\n' "${text_runs[@]}" | cut -d' ' -f2 | median)
pt=$(printf '%s\n' "${program_runs[@]}" | cut -d' ' -f1 | median)
pm=$(printf '%s\n' "${program_runs[@]}" | cut -d' ' -f2 | median)
mt=$(printf '%s\n' "${minimal_runs[@]}" | cut -d' ' -f1 | median)
mm=$(printf '%s\n' "${minimal_runs[@]}" | cut -d' ' -f2 | median)
awk -v pt="$pt" -v mt="$mt" -v pm="$pm" -v mm="$mm" -v tt="$tt" -v tm="$tm" -v n="$runs" 'BEGIN {
    printf "start-up: %d ms to a visible window, minimal Qt window %d ms: ratio %.2f (aim <= 1.15; median of %d)\n", pt, mt, pt / mt, n
    printf "          the minimal window with one line of text: %d ms, ratio %.2f\n", tt, pt / tt
    printf "memory: peak %.1f MiB after start, minimal Qt window %.1f MiB: ratio %.2f (aim <= 1.2)\n", pm / 1024, mm / 1024, pm / mm
    printf "        the minimal window with one line of text: %.1f MiB, ratio %.2f\n", tm / 1024, pm / tm
}'
