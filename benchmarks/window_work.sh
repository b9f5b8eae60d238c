#!/usr/bin/env bash
# The program's window against the same window in plain Qt doing the same work (window_work.cpp,
# SameWindow.h), under Xvfb with openbox: the second button with 1 MiB and with 64 MiB in each
# encoding (and with 64 MiB against the program that shows no progress window), a zoom step
# and the context menu with 64 MiB in the pane, the table button, and a keystroke in each pane,
# each timed until the pane has painted, with the peak memory of the process. Every piece of work
# runs in a fresh process of each, the two in turn (which goes first alternates), round after
# round, after one warm-up round that is not counted. Printed: medians with quartiles, and the
# median, with quartiles, of the ratios within a round.
# Usage: window_work.sh <build folder> [rounds, 21 by default]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT
source "$here/../scripts/xsession.sh"
source "$here/stats.sh"
/usr/bin/python3 "$here/window_samples.py" "$samples" "$here/../documents/t11_uvod.txt"

# what|sample folder|work|plain Qt's decoder|aim for time|aim for memory|baseline
# The baseline is plain Qt, or `quiet`: the program without its progress window, for what that
# window costs.
cases=(
    "second button, 1 MiB of UTF-8|utf8-1M|fragments|utf-8|1.10||qt"
    "second button, 64 MiB of UTF-8|utf8-64M|fragments|utf-8|1.00|1.10|qt"
    "second button, 64 MiB of UTF-16 LE|utf16-64M|fragments|utf-16le|1.00|1.10|qt"
    "second button, 64 MiB of Windows-1250|cp1250-64M|fragments|windows-1250|1.00|1.10|qt"
    "second button, 64 MiB of UTF-8, progress window against none|utf8-64M|fragments|utf-8|||quiet"
    "Ctrl+Plus with 64 MiB of UTF-8 in the pane|utf8-64M|zoom|utf-8|1.10||qt"
    "context menu with 64 MiB of UTF-8 in the pane|utf8-64M|menu|utf-8|1.20||qt"
    "table button|utf8-1M|table|utf-8|||qt"
    "keystroke in the upper pane|utf8-1M|type-upper|utf-8|||qt"
    "keystroke in the lower pane|utf8-1M|type-lower|utf-8|||qt"
)

# run <arm> <folder> <work> <decoder>: prints "microseconds peak-kB".
run() {
    local out
    out=$(cd "$samples/$2" && "$build/benchmarks/window_work" "$1" "$3" "$4" 2>"$samples/errors") ||
        { cat "$samples/errors" >&2; fail "window_work $*"; }
    awk '{ printf "%d %d\n", $1 * 1000, $2 }' <<<"$out"
}

declare -A program qt
for round in $(seq 0 "$runs"); do
    for i in "${!cases[@]}"; do
        IFS='|' read -r _ folder work decoder _ _ baseline <<<"${cases[$i]}"
        if [ $((round % 2)) -eq 0 ]; then
            p=$(run program "$folder" "$work" "$decoder")
            q=$(run "$baseline" "$folder" "$work" "$decoder")
        else
            q=$(run "$baseline" "$folder" "$work" "$decoder")
            p=$(run program "$folder" "$work" "$decoder")
        fi
        [ "$round" -eq 0 ] && continue
        program[$i]+="$p"$'\n'
        qt[$i]+="$q"$'\n'
    done
done

# field <n> <lines>: field 1 (µs) or 2 (kB) of each line.
field() { printf '%s' "$2" | cut -d' ' -f"$1"; }
for i in "${!cases[@]}"; do
    IFS='|' read -r what _ _ _ aim memoryAim baseline <<<"${cases[$i]}"
    against="plain Qt"
    [ "$baseline" = qt ] || against="no progress window"
    pt=$(field 1 "${program[$i]}" | stats)
    qt_=$(field 1 "${qt[$i]}" | stats)
    rt=$(ratios "$(field 1 "${program[$i]}")" "$(field 1 "${qt[$i]}")" | stats)
    pm=$(field 2 "${program[$i]}" | stats)
    qm=$(field 2 "${qt[$i]}" | stats)
    rm_=$(ratios "$(field 2 "${program[$i]}")" "$(field 2 "${qt[$i]}")" | stats)
    awk -v what="$what" -v n="$runs" -v pt="$pt" -v qt="$qt_" -v rt="$rt" -v pm="$pm" -v qm="$qm" \
        -v rm="$rm_" -v aim="$aim" -v maim="$memoryAim" -v against="$against" 'BEGIN {
        split(pt, P, " "); split(qt, Q, " "); split(rt, R, " ")
        split(pm, PM, " "); split(qm, QM, " "); split(rm, RM, " ")
        printf "%s (median [quartiles] of %d rounds): program %.2f [%.2f-%.2f] ms, %s %.2f [%.2f-%.2f] ms\n", \
            what, n, P[1] / 1000, P[2] / 1000, P[3] / 1000, against, Q[1] / 1000, Q[2] / 1000, Q[3] / 1000
        printf "    time: ratio to %s %.2f [%.2f-%.2f]%s\n", against, R[1] / 1000, R[2] / 1000, R[3] / 1000, \
            aim == "" ? "" : " (aim <= " aim ")"
        printf "    peak memory: program %.0f MiB, %s %.0f MiB, ratio %.2f [%.2f-%.2f]%s\n", \
            PM[1] / 1024, against, QM[1] / 1024, RM[1] / 1000, RM[2] / 1000, RM[3] / 1000, \
            maim == "" ? "" : " (aim <= " maim ")"
    }'
done
