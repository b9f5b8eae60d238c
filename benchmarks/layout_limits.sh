#!/usr/bin/env bash
# What a line at the limit of what a pane takes costs to lay out, kind by kind, against a Latin
# line at the limit: each kind (scripts, stacked marks, Zalgo text, marks chained by joiners,
# tags, flags, skin tones, families, ten scripts mixed, and random mixes of all of them, each
# with a seed of its own) is cut to the longest line the capacity rule takes, loaded as the
# introduction under Xvfb, and timed until the window closes when asked at once (it can answer
# only once its layout is done). Rounds interleave the kinds; per-round ratios to Latin.
# Usage: layout_limits.sh <build folder> [rounds] [mixes]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-21}
mixes=${3:-6}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/../scripts/xsession.sh"
source "$here/stats.sh"
now() { date +%s%N; }

kinds=(latin czech chinese korean devanagari marks zalgo joiners tags flags skin-tones families ten-scripts)
for seed in $(seq "$mixes"); do kinds+=("mix-$seed"); done
for kind in "${kinds[@]}"; do
    mkdir -p "$work/$kind"
    case $kind in
        mix-*) python3 "$here/layout_lines.py" mix "${kind#mix-}" ;;
        *) python3 "$here/layout_lines.py" "$kind" ;;
    esac | "$build/benchmarks/fit_line" >"$work/$kind/t11_uvod.txt" 2>"$work/$kind/units"
done

# closed_after <kind>: ms from the start until the window has closed, asked to as soon as it
# showed.
closed_after() {
    local began window= box pid
    began=$(now)
    # What fontconfig says of fonts without the script's tables is not the program's.
    (cd "$work/$1" && exec "$build/src/app/ascii-tabulka" 2>/dev/null) &
    pid=$!
    while [ -z "$window" ]; do
        window=$(xdotool search --onlyvisible --name '^ASCII tabulka$' 2>/dev/null | head -n1 || true)
        box=$(xdotool search --onlyvisible --name '^ascii-tabulka$' 2>/dev/null | head -n1 || true)
        [ -z "$box" ] || fail "$1 was refused"
        kill -0 "$pid" 2>/dev/null || fail "$1: the program ended"
    done
    wmctrl -i -c "$window"
    wait "$pid" || fail "$1: exit code $?"
    echo $((($(now) - began) / 1000000))
}

declare -A closed
for _ in $(seq "$runs"); do
    for kind in "${kinds[@]}"; do closed[$kind]+="$(closed_after "$kind") "; done
done
printf '%-12s %9s  %-22s %s\n' "line of" "units" "closed after, ms" "against Latin (aim <= 1.5)"
worst=0
for kind in "${kinds[@]}"; do
    a=$(printf '%s\n' ${closed[$kind]} | stats)
    r=$(ratios "${closed[$kind]}" "${closed[latin]}" | stats)
    [ "${r%% *}" -le "$worst" ] || worst=${r%% *}
    awk -v n="$kind" -v u="$(cut -d' ' -f1 "$work/$kind/units")" -v a="$a" -v r="$r" 'BEGIN {
        split(a, x, " "); split(r, z, " ")
        printf "%-12s %9d  %5d (%d-%d)%9s %.2f (%.2f-%.2f)\n", n, u, x[1], x[2], x[3], "", z[1] / 1000, z[2] / 1000, z[3] / 1000 }'
done
awk -v w="$worst" -v n="$runs" 'BEGIN { printf "worst median ratio %.2f (aim <= 1.5); medians and quartiles of %d interleaved rounds\n", w / 1000, n }'
