#!/usr/bin/env bash
# What the caret costs in the longest line a pane takes: the program's CPU share over 5 s with
# the caret blinking in a line of 65,536 letters (the introduction), against the same program
# with the caret in the introduction everyone has, round after round (7 by default); and the
# CPU time a typed letter takes in that line, against one typed in the short introduction.
# Usage: caret_cpu.sh <build folder> [rounds]
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-7}
documents=$(cd "$(dirname "$0")/../documents" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../scripts/xsession.sh"
source "$(dirname "$0")/stats.sh"
mkdir "$work/long"
cp "$documents/t11_Butt2.txt" "$work/long/"
# yes ends on a broken pipe, which is how the line ends.
{ echo "Kratky radek"; { yes 'abcdefgh' | tr '\n' ' ' | head -c 65536 || true; }; echo; } \
    >"$work/long/t11_uvod.txt"

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# run <folder>: prints "blink-share-in-hundredths-of-a-percent letter-ms".
run() {
    local pid window before after blink letter
    (cd "$1" && exec "$build/src/app/ascii-tabulka") &
    pid=$!
    xsession_pids+=("$pid")
    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no program window"
    xdotool windowactivate --sync "$window"
    # The introduction's second line: the long one, where there is one.
    xdotool mousemove --window "$window" 400 530 click 1
    sleep 2
    before=$(cpu_ticks "$pid")
    sleep 5
    after=$(cpu_ticks "$pid")
    blink=$(((after - before) * 10000 / hz / 5))
    before=$(cpu_ticks "$pid")
    xdotool type --delay 300 abcde
    sleep 0.5
    after=$(cpu_ticks "$pid")
    letter=$(((after - before) * 1000 / hz / 5))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$blink $letter"
}

long=() short=()
for round in $(seq 1 "$rounds"); do
    long+=("$(run "$work/long")")
    short+=("$(run "$documents")")
done
field() { printf '%s\n' "${@:2}" | cut -d' ' -f"$1"; }
read -r lb lb1 lb3 <<<"$(field 1 "${long[@]}" | stats)"
read -r sb sb1 sb3 <<<"$(field 1 "${short[@]}" | stats)"
read -r ll ll1 ll3 <<<"$(field 2 "${long[@]}" | stats)"
read -r sl sl1 sl3 <<<"$(field 2 "${short[@]}" | stats)"
awk -v r="$rounds" -v lb="$lb" -v lb1="$lb1" -v lb3="$lb3" -v sb="$sb" -v sb1="$sb1" -v sb3="$sb3" \
    -v ll="$ll" -v ll1="$ll1" -v ll3="$ll3" -v sl="$sl" -v sl1="$sl1" -v sl3="$sl3" 'BEGIN {
    printf "caret blinking (median [quartiles] of %d): in a line of 65,536 letters %.2f%% [%.2f-%.2f] of a core (aim <= 5%%), in the usual introduction %.2f%% [%.2f-%.2f]\n", \
        r, lb / 100, lb1 / 100, lb3 / 100, sb / 100, sb1 / 100, sb3 / 100
    printf "    CPU a typed letter takes: in that line %d ms [%d-%d] (aim: shown within 50 ms), in the usual introduction %d ms [%d-%d]\n", \
        ll, ll1, ll3, sl, sl1, sl3
}'
