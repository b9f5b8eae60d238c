#!/usr/bin/env bash
# Start-up time (from starting the program until its window is visible, under Xvfb with openbox)
# and peak resident memory a second after start, against three plain Qt programs
# (minimal_window.cpp): the program's own window built in Qt directly (same widgets, fonts, Czech
# translation and introduction), one window showing a line of text (the baseline the aims are
# judged against: it loads a font, as any window with text must) and one empty window. The four
# run in turn, round after round, after one warm-up round that is not counted. Each time is printed
# as the median with its quartiles, and each ratio as the median, with quartiles, of the ratios
# within a round.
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
        [ -n "$window" ] && break
        [ $(($(date +%s%N) - start)) -lt 10000000000 ] || fail "no window '$title'"
        sleep 0.005 # leaves the core to the program being timed
    done
    ms=$((($(date +%s%N) - start) / 1000000))
    sleep 1 # what it settles at after start
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$ms $hwm"
}

program=() same=() text=() empty=()
for round in $(seq 0 "$runs"); do
    p=$(cd "$documents" && run '^ASCII tabulka$' "$build/src/app/ascii-tabulka")
    s=$(cd "$documents" && run '^minimal$' "$build/benchmarks/minimal_window" --same)
    t=$(run '^minimal$' "$build/benchmarks/minimal_window" --text)
    e=$(run '^minimal$' "$build/benchmarks/minimal_window")
    [ "$round" -eq 0 ] && continue # warm-up: files into the page cache, fontconfig's cache read
    program+=("$p") same+=("$s") text+=("$t") empty+=("$e")
done

source "$(dirname "$0")/stats.sh"
# field <n> <runs...>: field 1 (ms) or 2 (kB) of each run, one a line.
field() {
    local n=$1
    shift
    printf '%s\n' "$@" | cut -d' ' -f"$n"
}
report() { # report <what> <unit> <divisor> <aim> <field>
    local n=$5 p s t e rs rt re
    p=$(field "$n" "${program[@]}" | stats)
    s=$(field "$n" "${same[@]}" | stats)
    t=$(field "$n" "${text[@]}" | stats)
    e=$(field "$n" "${empty[@]}" | stats)
    rs=$(ratios "$(field "$n" "${program[@]}")" "$(field "$n" "${same[@]}")" | stats)
    rt=$(ratios "$(field "$n" "${program[@]}")" "$(field "$n" "${text[@]}")" | stats)
    re=$(ratios "$(field "$n" "${program[@]}")" "$(field "$n" "${empty[@]}")" | stats)
    awk -v what="$1" -v unit="$2" -v d="$3" -v aim="$4" -v n="$runs" -v p="$p" -v s="$s" -v t="$t" -v e="$e" \
        -v rs="$rs" -v rt="$rt" -v re="$re" 'BEGIN {
        split(p, P, " "); split(s, S, " "); split(t, T, " "); split(e, E, " ")
        split(rs, XS, " "); split(rt, XT, " "); split(re, XE, " ")
        printf "%s (median [quartiles] of %d runs): program %.1f [%.1f-%.1f] %s, same window in plain Qt %.1f [%.1f-%.1f], window with text %.1f [%.1f-%.1f], empty window %.1f [%.1f-%.1f]\n", \
            what, n, P[1] / d, P[2] / d, P[3] / d, unit, S[1] / d, S[2] / d, S[3] / d, T[1] / d, T[2] / d, T[3] / d, E[1] / d, E[2] / d, E[3] / d
        printf "    ratio (median [quartiles] within rounds) to the same window in plain Qt %.2f [%.2f-%.2f], to the window with text %.2f [%.2f-%.2f] (aim <= %s), to the empty window %.2f [%.2f-%.2f]\n", \
            XS[1] / 1000, XS[2] / 1000, XS[3] / 1000, XT[1] / 1000, XT[2] / 1000, XT[3] / 1000, aim, XE[1] / 1000, XE[2] / 1000, XE[3] / 1000
    }'
}
report "start-up" ms 1 1.10 1
report "peak memory" MiB 1024 1.10 2
