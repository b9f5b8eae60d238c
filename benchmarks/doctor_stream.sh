#!/usr/bin/env bash
# The command line's --repair over 64 MiB against iconv making the same conversion, time and peak
# memory, in interleaved rounds (one warm-up round not counted). Two files of Czech fortunes
# repeated to 64 MiB: UTF-8 misread as ISO 8859-2 (nothing lost), and UTF-8 misread as
# Windows-1250 by a converter that dropped the bytes the code page lacks (each such place is
# restored by its word). Prints medians with quartiles and the per-round ratios to iconv.
# Usage: doctor_stream.sh <build folder> [runs, 21 by default]
set -euo pipefail
build=$1
runs=${2:-21}
program="$build/src/app/ascii-tabulka"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/stats.sh"

texts=$(find /usr/share/games/fortunes/cs -type f ! -name '*.dat' | sort)
[ -n "$texts" ] || { echo "FAIL: no Czech fortunes (fortunes-cs)" >&2; exit 1; }
# shellcheck disable=SC2086 # one path a line
while [ "$(stat -c %s "$work/right" 2>/dev/null || echo 0)" -lt $((64 << 20)) ]; do cat $texts >>"$work/right"; done
iconv -f ISO-8859-2 -t UTF-8 "$work/right" >"$work/misread"
iconv -c -f CP1250 -t UTF-8 "$work/right" >"$work/lossy" 2>/dev/null || true

# timed <command...>: prints "milliseconds peak-kB" of the command, its output thrown away
# (GNU time writes a line before them when the command exits non-zero).
timed() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
    tail -n1 "$work/time" | awk '{ printf "%d %d\n", $1 * 1000, $2 }'
}

for kind in misread lossy; do
    case $kind in
        misread) page=ISO-8859-2 ;;
        lossy) page=CP1250 ;;
    esac
    doctor=() converter=()
    for round in $(seq 0 "$runs"); do
        d=$(timed "$program" --repair "$work/$kind")
        c=$(timed iconv -c -f UTF-8 -t "$page" "$work/$kind")
        [ "$round" -eq 0 ] && continue
        doctor+=("$d") converter+=("$c")
    done
    field() { printf '%s\n' "${@:2}" | cut -d' ' -f"$1"; }
    for n in 1 2; do
        d=$(field "$n" "${doctor[@]}" | stats)
        c=$(field "$n" "${converter[@]}" | stats)
        r=$(ratios "$(field "$n" "${doctor[@]}")" "$(field "$n" "${converter[@]}")" | stats)
        awk -v kind="$kind" -v n="$n" -v runs="$runs" -v d="$d" -v c="$c" -v r="$r" \
            -v size="$(stat -c %s "$work/$kind")" 'BEGIN {
            split(d, D, " "); split(c, C, " "); split(r, R, " ")
            if (n == 1)
                printf "%s, %.0f MiB, time (median [quartiles] of %d): --repair %.2f [%.2f-%.2f] s, iconv %.2f [%.2f-%.2f] s, ratio %.2f [%.2f-%.2f] (aim <= 2.5)\n", \
                    kind, size / 1048576, runs, D[1] / 1000, D[2] / 1000, D[3] / 1000, C[1] / 1000, C[2] / 1000, C[3] / 1000, R[1] / 1000, R[2] / 1000, R[3] / 1000
            else
                printf "    peak memory: --repair %.0f MiB (%.2f of the file; aim <= 4), iconv %.0f MiB\n", \
                    D[1] / 1024, D[1] * 1024 / size, C[1] / 1024
        }'
    done
done
