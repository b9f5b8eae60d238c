#!/usr/bin/env bash
# Start-up time (from starting the program until its window is visible, under Xvfb with openbox)
# and peak resident memory a second after start, against two minimal Qt programs: one window
# showing one line of text (the baseline the aims are judged against: it loads a font, as any
# window with text must) and one empty window. The three run in turn, round after round, after
# one warm-up round that is not counted; each figure is printed as the median with its lower and
# upper quartile, and the ratios are those of the medians.
# Usage: startup.sh <build folder> [runs, 21 by default]
set -euo pipefail
build=$1
runs=${2:-21}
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

program=() text=() empty=()
for round in $(seq 0 "$runs"); do
    p=$(cd "$documents" && run '^ASCII tabulka$' "$build/src/app/ascii-tabulka")
    t=$(run '^minimal$' "$build/benchmarks/minimal_window" --text)
    e=$(run '^minimal$' "$build/benchmarks/minimal_window")
    [ "$round" -eq 0 ] && continue # warm-up: files into the page cache, fontconfig's cache read
    program+=("$p") text+=("$t") empty+=("$e")
done

source "$(dirname "$0")/stats.sh"
# field <n> <runs...>: field 1 (ms) or 2 (kB) of each run, one a line.
field() {
    local n=$1
    shift
    printf '%s\n' "$@" | cut -d' ' -f"$n"
}

report() { # report <what> <unit> <divisor> <aim> <field>
    local p t e
    p=$(field "$5" "${program[@]}" | stats)
    t=$(field "$5" "${text[@]}" | stats)
    e=$(field "$5" "${empty[@]}" | stats)
    awk -v what="$1" -v unit="$2" -v d="$3" -v aim="$4" -v n="$runs" -v p="$p" -v t="$t" -v e="$e" 'BEGIN {
        split(p, P, " "); split(t, T, " "); split(e, E, " ")
        printf "%s (median [quartiles] of %d runs): program %.1f [%.1f-%.1f] %s, window with text %.1f [%.1f-%.1f], empty window %.1f [%.1f-%.1f]\n", \
            what, n, P[1] / d, P[2] / d, P[3] / d, unit, T[1] / d, T[2] / d, T[3] / d, E[1] / d, E[2] / d, E[3] / d
        printf "    ratio to the window with text %.2f (aim <= %s), to the empty window %.2f\n", P[1] / T[1], aim, P[1] / E[1]
    }'
}
report "start-up" ms 1 1.10 1
report "peak memory" MiB 1024 1.10 2
