#!/usr/bin/env bash
# Large and hostile files as the introduction: for each, the program is started under Xvfb in a
# folder where t11_uvod.txt is that file. Prints the time until the window shows, the peak memory
# as a multiple of the file's size, whether the table button still works, and what the program
# said. Usage: hostile_files.sh <build folder> [--large] (--large adds the 1 GiB file)
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
source "$(dirname "$0")/../scripts/xsession.sh"
trap 'xsession_stop; rm -rf "$work"' EXIT

make_file() { # make_file <name>: writes $work/<name>/t11_uvod.txt
    mkdir -p "$work/$1"
    local file="$work/$1/t11_uvod.txt"
    case $1 in
        noise) head -c 64M /dev/urandom >"$file" ;;
        line-breaks) head -c 64M /dev/zero | tr '\0' '\n' >"$file" ;;
        # yes ends on a broken pipe, which is how these files end.
        nul-first) { printf '\xEF\xBB\xBF\0'; yes 'Text after a NUL.' | head -c 64M || true; } >"$file" ;;
        1GiB) { yes 'Kody znaku 0 az 255: radek textu o osmdesati znacich, jak je v souborech obvykle.' \
                  | head -c 1G || true; } >"$file" ;;
    esac
}

measure() {
    local name=$1 file start pid window= seconds hwm size before after boxes
    file="$work/$name/t11_uvod.txt"
    size=$(stat -c %s "$file")
    start=$(date +%s%N)
    (cd "$work/$name" && exec "$build/src/app/ascii-tabulka") &
    pid=$!
    # A box before the window (a refused file) is closed, as OK would.
    boxes=0
    while [ -z "$window" ]; do
        window=$(xdotool search --onlyvisible --name '^ASCII tabulka$' 2>/dev/null | head -n1 || true)
        box=$(xdotool search --onlyvisible --name '^ascii-tabulka$' 2>/dev/null | head -n1 || true)
        if [ -n "$box" ]; then
            boxes=$((boxes + 1)); wmctrl -i -c "$box" || true; sleep 0.2
        fi
        kill -0 "$pid" 2>/dev/null || fail "$name: the program ended"
        sleep 0.05
    done
    seconds=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", ns / 1e9 }')
    sleep 0.5
    before=$(xsession_pane_ink "$window" "$work/shot.png")
    xdotool mousemove --window "$window" 250 459 click 1
    sleep 1
    after=$(xsession_pane_ink "$window" "$work/shot.png")
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    wmctrl -i -c "$window"
    wait "$pid" || fail "$name: exit code $?"
    awk -v n="$name" -v s="$size" -v t="$seconds" -v h="$hwm" -v b="$boxes" -v a="$after" -v p="$before" 'BEGIN {
        printf "%-12s %6.0f MiB: window after %5s s, peak memory %7.0f MiB = %5.1f x the file, %s, table %s\n",
            n, s / 1048576, t, h / 1024, h * 1024 / s, b ? "an error box" : "no error box",
            a < p - 0.02 || a < 0.9 ? "works" : "DOES NOT WORK" }'
}

names=(noise line-breaks nul-first)
[ "${2:-}" = --large ] && names+=(1GiB)
for name in "${names[@]}"; do
    make_file "$name"
    measure "$name"
    rm -rf "${work:?}/$name"
done
