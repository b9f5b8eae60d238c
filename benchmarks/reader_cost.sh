#!/usr/bin/env bash
# What a screen reader costs the program: with Orca running (orca_session.sh), the second button
# (64 MiB of fragments over the introduction) and the table button over those fragments, each
# timed until the pane has painted (window_work), in the program talking to Orca over AT-SPI
# against the same program with its accessibility off (no session bus on which to find AT-SPI),
# in turn, round after round (21 by default, the arm that goes first alternating). Printed:
# medians with quartiles, and the median of the ratios within a round (aim <= 1.2).
# Usage: reader_cost.sh <build folder> [rounds]
set -euo pipefail
if ! command -v orca >/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
    echo "reader cost: no Orca here"
    exit 0
fi
if [ -z "${ASCII_ORCA_SESSION:-}" ]; then
    ASCII_ORCA_SESSION=$$.$RANDOM exec dbus-run-session -- "$0" "$@"
fi
build=$(cd "$1" && pwd)
rounds=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
artifacts=$(mktemp -d)
samples=$(mktemp -d)
trap 'rm -rf "$artifacts" "$samples"' EXIT
source "$here/../scripts/orca_session.sh"
source "$here/stats.sh"
cp "$here/../documents/t11_uvod.txt" "$samples/"
# yes ends on a broken pipe, which is how the file ends.
{ yes '    for (int i = 0; i < count; ++i) total += values[i] * weight; // sum' | head -c 64M || true; } \
    >"$samples/t11_Butt2.txt"

# run <arm> <work>: prints the milliseconds.
run() {
    local bus=$DBUS_SESSION_BUS_ADDRESS
    [ "$1" = on ] || bus=unix:path=/nonexistent
    (cd "$samples" && DBUS_SESSION_BUS_ADDRESS=$bus "$build/benchmarks/window_work" program "$2" \
        2>/dev/null) | cut -d' ' -f1
}

for work in fragments table-over; do
    on=() off=()
    run on "$work" >/dev/null # warm-up
    for round in $(seq 1 "$rounds"); do
        if [ $((round % 2)) = 1 ]; then a=$(run on "$work"); b=$(run off "$work")
        else b=$(run off "$work"); a=$(run on "$work"); fi
        [ -n "$a" ] && [ -n "$b" ] || fail "no time for $work"
        on+=("$a") off+=("$b")
    done
    read -r m q1 q3 <<<"$(printf '%s\n' "${on[@]}" | stats)"
    read -r n r1 r3 <<<"$(printf '%s\n' "${off[@]}" | stats)"
    read -r r p1 p3 <<<"$(ratios "${on[*]}" "${off[*]}" | stats)"
    what=$([ "$work" = fragments ] && echo "second button, 64 MiB" || echo "table button over 64 MiB")
    printf '%s (median [quartiles] of %d rounds, Orca running): with AT-SPI %d [%d-%d] ms, without %d [%d-%d] ms, ratio %d.%03d [%d.%03d-%d.%03d] (aim <= 1.2)\n' \
        "$what" "$rounds" "$m" "$q1" "$q3" "$n" "$r1" "$r3" \
        $((r / 1000)) $((r % 1000)) $((p1 / 1000)) $((p1 % 1000)) $((p3 / 1000)) $((p3 % 1000))
done
