#!/usr/bin/env bash
# Large and hostile files as the introduction: the program is started under Xvfb in a folder
# where t11_uvod.txt is that file. Usage: hostile_files.sh <build folder> [--large|--scripts] [runs]
# (--scripts: the scripts alone)
#  - scripts: a long line in each script, and a letter with accents stacked on it;
#  - long lines: a line without break points against the same bytes in 80-character lines,
#    time until the window shows, interleaved runs, medians with quartiles and their ratio;
#  - every case once: time until the window shows, peak memory (and what it adds to the peak
#    of a start with an empty introduction, against the file's size),
#    whether the table button still works, and whether the file was refused;
#  - with --large, a 1 GiB file: time until its refusal shows, against reading it with cat.
set -euo pipefail
build=$1
large=${2:-}
runs=${3:-21}
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../scripts/xsession.sh"
now() { date +%s%N; }

make_file() { # make_file <name>: writes $work/<name>/t11_uvod.txt
    mkdir -p "$work/$1"
    local file="$work/$1/t11_uvod.txt"
    case $1 in
        # Hexadecimal digits: no break point at all. The same digits in lines of 80.
        line-1M) head -c 512K /dev/urandom | od -An -v -tx1 | tr -d ' \n' >"$file" ;;
        line-8M) head -c 4M /dev/urandom | od -An -v -tx1 | tr -d ' \n' >"$file" ;;
        lines-1M) make_file line-1M; fold -w 79 "$work/line-1M/t11_uvod.txt" >"$file" ;;
        lines-8M) make_file line-8M; fold -w 79 "$work/line-8M/t11_uvod.txt" >"$file" ;;
        noise) head -c 64M /dev/urandom >"$file" ;;
        line-breaks) head -c 64M /dev/zero | tr '\0' '\n' >"$file" ;;
        # yes ends on a broken pipe, which is how these files end.
        nul-first) { printf '\xEF\xBB\xBF\0'; yes 'Text after a NUL.' | head -c 64M || true; } >"$file" ;;
        words-line-64M) yes 'slovo' | tr '\n' ' ' | head -c 64M >"$file" || true ;;
        lines-64M) { yes 'Kody znaku 0 az 255: radek textu o osmdesati znacich, jak je v souborech obvykle.' \
                       | head -c 64M || true; } >"$file" ;;
        1GiB) { yes 'Kody znaku 0 az 255: radek textu o osmdesati znacich, jak je v souborech obvykle.' \
                  | head -c 1G || true; } >"$file" ;;
        sparse-1T) truncate -s 1T "$file" ;;
        endless) ln -s /proc/self/pagemap "$file" ;;
        empty) : >"$file" ;;
        # One line of about 2^15 UTF-16 units in each script (UTF-8 with a mark), and a letter
        # with 2^13 - 1 accents stacked on it: what laying a line out costs, script by script.
        script-*) script_line "${1#script-}" >"$file" ;;
    esac
}

script_line() { # script_line <script>: prints the file
    local piece repeats
    case $1 in
        latin) piece='abcdefgh ' repeats=3640 ;;
        czech) piece='Příliš žluťoučký kůň ' repeats=1560 ;;
        cyrillic) piece='Съешь же ещё этих ' repeats=1820 ;;
        greek) piece='Ξεσκεπάζω την ψυχοφθόρα ' repeats=1365 ;;
        arabic) piece='نص حكيم له سر قاطع ' repeats=1724 ;;
        hebrew) piece='דג סקרן שט בים ' repeats=2184 ;;
        devanagari) piece='ऋषियों को सताने वाले ' repeats=1560 ;;
        chinese) piece='天地玄黃宇宙洪荒' repeats=4096 ;;
        korean) piece='다람쥐 헌 쳇바퀴에 타고파 ' repeats=2184 ;;
        emoji-zwj) piece='👨‍👩‍👧 ' repeats=3640 ;;
        stacked-accents) printf '\xEF\xBB\xBFa'; yes $'\xCC\x81' | tr -d '\n' | head -c $((2 * 8191)) || true; return ;;
    esac
    printf '\xEF\xBB\xBF'
    yes "$piece" | tr -d '\n' | head -c $(($(printf '%s' "$piece" | wc -c) * repeats)) || true
}

# start <name>: starts the program on that file; sets pid, window, shown (ns until the window
# showed), boxed (ns until the first error box showed, 0 for none). Boxes are closed as OK would.
start() {
    local began box
    began=$(now)
    (cd "$work/$1" && exec "$build/src/app/ascii-tabulka") &
    pid=$! window= boxed=0
    while [ -z "$window" ]; do
        window=$(xdotool search --onlyvisible --name '^ASCII tabulka$' 2>/dev/null | head -n1 || true)
        box=$(xdotool search --onlyvisible --name '^ascii-tabulka$' 2>/dev/null | head -n1 || true)
        if [ -n "$box" ]; then
            [ "$boxed" != 0 ] || boxed=$(($(now) - began))
            wmctrl -i -c "$box" || true
        fi
        kill -0 "$pid" 2>/dev/null || fail "$1: the program ended"
    done
    shown=$(($(now) - began))
}
stop() {
    wmctrl -i -c "$window"
    wait "$pid" || fail "exit code $?"
}

source "$(dirname "$0")/stats.sh"

compare_lines() { # compare_lines <size>
    local line=() lines=() a b r
    make_file "line-$1"
    make_file "lines-$1"
    for _ in $(seq "$runs"); do
        start "line-$1"; line+=($((shown / 1000000))); stop
        start "lines-$1"; lines+=($((shown / 1000000))); stop
    done
    a=$(printf '%s\n' "${line[@]}" | stats)
    b=$(printf '%s\n' "${lines[@]}" | stats)
    r=$(ratios "${line[*]}" "${lines[*]}" | stats)
    awk -v s="$1" -v a="$a" -v b="$b" -v r="$r" -v n="$runs" 'BEGIN { split(a, x, " "); split(b, y, " "); split(r, z, " ")
        printf "one %s line without break points: window after %d ms (%d-%d); in 80-character lines %d ms (%d-%d): ratio %.2f (%.2f-%.2f) (aim <= 1.5; medians and quartiles of %d rounds)\n",
            s, x[1], x[2], x[3], y[1], y[2], y[3], z[1] / 1000, z[2] / 1000, z[3] / 1000, n }'
    rm -rf "${work:?}/line-$1" "${work:?}/lines-$1"
}

measure() { # measure <name>: one run, memory and whether the table still works
    local name=$1 size hwm before after
    [ -e "$work/$name/t11_uvod.txt" ] || make_file "$name"
    size=$(stat -L -c %s "$work/$name/t11_uvod.txt" 2>/dev/null || echo 0)
    [ "$name" != endless ] || size=0
    start "$name"
    sleep 0.5
    before=$(xsession_pane_ink "$window" "$work/shot.png")
    xdotool mousemove --window "$window" 250 459 click 1
    sleep 1
    after=$(xsession_pane_ink "$window" "$work/shot.png")
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    stop
    [ "$name" != empty ] || { base=$hwm; rm -rf "${work:?}/$name"; return; }
    awk -v n="$name" -v s="$size" -v t="$shown" -v r="$boxed" -v h="$hwm" -v b="$base" -v a="$after" -v p="$before" 'BEGIN {
        printf "%-15s %9s: window after %5.1f s, peak memory %5.0f MiB%s, %s, table %s\n",
            n, (s >= 2^40 ? "1 TiB" : s ? sprintf("%.0f MiB", s / 2^20) : "no size"), t / 1e9, h / 1024,
            (s && s < 2^40 ? sprintf(", %.2f x the file over an empty start", (h - b) * 1024 / s) : ""),
            r ? sprintf("refused after %.2f s", r / 1e9) : "loaded",
            a < p - 0.02 || a < 0.9 ? "works" : "DOES NOT WORK" }'
    rm -rf "${work:?}/$name"
}

# Each script's line: time until the window shows, and until it closes when asked at once (it
# can answer only once its layout is done), interleaved runs; the worst against Latin.
compare_scripts() {
    local scripts=(latin czech cyrillic greek arabic hebrew devanagari chinese korean emoji-zwj stacked-accents)
    local name began
    declare -A shown_ms closed_ms
    for name in "${scripts[@]}"; do make_file "script-$name"; done
    for _ in $(seq "$runs"); do
        for name in "${scripts[@]}"; do
            began=$(now)
            start "script-$name"
            shown_ms[$name]+="$((shown / 1000000)) "
            stop
            closed_ms[$name]+="$((($(now) - began) / 1000000)) "
        done
    done
    printf '%-16s %-28s %s\n' "one line of" "window after, ms (quartiles)" "closed after, ms (quartiles)"
    for name in "${scripts[@]}"; do
        local a b r
        a=$(printf '%s\n' ${shown_ms[$name]} | stats)
        b=$(printf '%s\n' ${closed_ms[$name]} | stats)
        r=$(ratios "${closed_ms[$name]}" "${closed_ms[latin]}" | stats)
        awk -v n="$name" -v a="$a" -v b="$b" -v r="$r" 'BEGIN { split(a, x, " "); split(b, y, " "); split(r, z, " ")
            printf "%-16s %5d (%d-%d)%14s %5d (%d-%d), %.2f (%.2f-%.2f) x Latin\n", n, x[1], x[2], x[3], "", y[1], y[2], y[3], z[1] / 1000, z[2] / 1000, z[3] / 1000 }'
    done
    echo "(about 2^18 units each, the accents 2^16; medians and quartiles of $runs interleaved runs)"
    for name in "${scripts[@]}"; do rm -rf "${work:?}/script-$name"; done
}

compare_gigabyte() {
    local refused=() read=() began a b r
    make_file 1GiB
    cat "$work/1GiB/t11_uvod.txt" >/dev/null # both read from the page cache
    for _ in $(seq "$runs"); do
        start 1GiB; refused+=($((boxed / 1000000))); stop
        began=$(now); cat "$work/1GiB/t11_uvod.txt" | cat >/dev/null; read+=($((($(now) - began) / 1000000)))
    done
    a=$(printf '%s\n' "${refused[@]}" | stats)
    b=$(printf '%s\n' "${read[@]}" | stats)
    r=$(ratios "${refused[*]}" "${read[*]}" | stats)
    awk -v a="$a" -v b="$b" -v r="$r" -v n="$runs" 'BEGIN { split(a, x, " "); split(b, y, " "); split(r, z, " ")
        printf "1 GiB of text: refused after %d ms (%d-%d); reading it through a pipe %d ms (%d-%d): ratio %.2f (%.2f-%.2f) (aim <= 1.5; medians and quartiles of %d rounds)\n",
            x[1], x[2], x[3], y[1], y[2], y[3], z[1] / 1000, z[2] / 1000, z[3] / 1000, n }'
    measure 1GiB
}

compare_scripts
[ "$large" != --scripts ] || exit 0
compare_lines 1M
compare_lines 8M
for name in empty noise line-breaks nul-first words-line-64M lines-64M sparse-1T endless; do
    measure "$name"
done
[ "$large" != --large ] || compare_gigabyte
