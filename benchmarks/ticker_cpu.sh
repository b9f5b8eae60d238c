#!/usr/bin/env bash
# The CPU time the program uses over 10 s with the credit line ticking, as a share of one core,
# against an idle Qt window in the same X session. Usage: ticker_cpu.sh <build folder>
set -euo pipefail
build=$1
documents=$(cd "$(dirname "$0")/../documents" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
# Set before the X session, which runs this after its own clean-up.
measured=$(mktemp)
trap 'rm -f "$measured"' EXIT
source "$(dirname "$0")/../scripts/xsession.sh"

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; } # user + system

# share <pid>: the process's CPU time over 10 s, in per cent of one core.
share() {
    local before after
    before=$(cpu_ticks "$1")
    sleep 10
    after=$(cpu_ticks "$1")
    awk -v t=$((after - before)) -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }'
}

(cd "$documents" && exec "$build/src/app/ascii-tabulka") &
program=$!
xsession_pids+=("$program")
[ -n "$(xsession_window '^ASCII tabulka$')" ] || fail "no program window"
"$build/benchmarks/minimal_window" &
minimal=$!
xsession_pids+=("$minimal")
[ -n "$(xsession_window '^minimal$')" ] || fail "no minimal window"
sleep 1

share "$minimal" >"$measured" &
measuring=$!
ticker=$(share "$program")
wait "$measuring"
echo "ticker: CPU ${ticker}% of one core over 10 s (aim < 1%); an idle Qt window: $(cat "$measured")%"
