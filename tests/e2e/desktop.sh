#!/usr/bin/env bash
# The program among the desktop's conventions. Under X11, through AT-SPI in a session bus of the
# test's own: the main window is a frame named by its title, the error box an alert, and the box's
# reason is in the user's language (Czech under cs_CZ.UTF-8, English under C). Without a display:
# --help and --version answer on standard output with 0 in both languages, and open no window.
# Usage: desktop.sh <program>
set -euo pipefail
if [ -z "${ASCII_ATSPI_SESSION:-}" ]; then
    ASCII_ATSPI_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
documents=$(cd "$here/../../documents" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Czech locale, compiled into a folder of the test's own where the system lacks it.
czech=(env LANG=cs_CZ.UTF-8 LC_ALL= LANGUAGE=)
if ! locale -a 2>/dev/null | grep -qix 'cs_CZ.utf8'; then
    mkdir "$work/locales"
    localedef -i cs_CZ -f UTF-8 "$work/locales/cs_CZ.UTF-8" 2>/dev/null \
        || fail "no cs_CZ.UTF-8 locale, and localedef cannot make one"
    czech+=(LOCPATH="$work/locales")
fi
english=(env LANG=C LC_ALL= LANGUAGE=)

# answer <expected start of standard output> <locale...> -- <arguments...>
answer() {
    local expected=$1 out status
    shift
    local env=()
    while [ "$1" != -- ]; do env+=("$1"); shift; done
    shift
    status=0
    out=$("${env[@]}" DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= "$program" "$@" 2>"$work/stderr") || status=$?
    [ "$status" -eq 0 ] || fail "$* under ${env[*]}: exit $status, $(cat "$work/stderr")"
    [ ! -s "$work/stderr" ] || fail "$* under ${env[*]} wrote to standard error: $(cat "$work/stderr")"
    [[ "$out" == "$expected"* ]] || fail "$* under ${env[*]} printed: $out"
}
answer "Usage: ascii-tabulka" "${english[@]}" -- --help
answer "Použití: ascii-tabulka" "${czech[@]}" -- --help
answer "ascii-tabulka 1.0" "${english[@]}" -- --version
answer "ascii-tabulka 1.0" "${czech[@]}" -- --version

source "$here/../../scripts/xsession.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
xsession_pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
find_top() { /usr/bin/python3 "$here/atspi_find.py" "$@"; }

(cd "$documents" && exec "$program") &
xsession_pids+=($!)
find_top frame "ASCII tabulka" >/dev/null || fail "the main window is not a frame named ASCII tabulka"
kill "${xsession_pids[-1]}"
wait "${xsession_pids[-1]}" 2>/dev/null || true

# reason <folder> <expected reason> <locale...>: the error box at start, as AT-SPI reads it.
reason() {
    local folder=$1 expected=$2 box
    shift 2
    (cd "$folder" && exec "$@" "$program") &
    xsession_pids+=($!)
        box=$(find_top alert "ascii-tabulka") || fail "no error box (an alert) under $*"
        kill "${xsession_pids[-1]}"
    wait "${xsession_pids[-1]}" 2>/dev/null || true
        grep -qF "$expected" <<<"$box" || fail "the box under $* does not say '$expected': $box"
}
# A missing file: the C library's text, in the locale's language.
mkdir "$work/empty"
reason "$work/empty" "No such file or directory" "${english[@]}"
reason "$work/empty" "Adresář nebo soubor neexistuje" "${czech[@]}"
# A file another program holds locked: the program's own reason, in the same language.
mkdir "$work/held"
cp "$documents/t11_uvod.txt" "$work/held/"
exec 9<"$work/held/t11_uvod.txt"
flock -x 9 # held by this script, not by a process left behind
reason "$work/held" "The file is held open by another program" "${english[@]}"
reason "$work/held" "Soubor má otevřený jiný program" "${czech[@]}"

# 64 MiB of fragments: within a second of the click a progress bar, its window over the main
# window, and once it is gone, the text whole in the upper pane. (Three seconds under the
# sanitizers, which slow the reading of the file's cost before the bar shows.)
mkdir "$work/large"
cp "$documents/t11_uvod.txt" "$work/large/"
{ yes '    for (int i = 0; i < count; ++i) total += values[i] * weight; // sum' | head -c 64M || true; } \
    >"$work/large/t11_Butt2.txt"
(cd "$work/large" && exec "$program") &
xsession_pids+=($!)
find_top frame "ASCII tabulka" >/dev/null || fail "no main window for the large fragments"
window=$(xsession_window '^ASCII tabulka$')
limit=1000
[ -z "${LSAN_OPTIONS:-}" ] || limit=3000
# The second button, in the stored layout's pixels (the form is not scaled here).
progress=$(/usr/bin/python3 "$here/atspi_progress.py" "${xsession_pids[-1]}" "$window" 600 459 \
    "$limit" "Tabulka znaků" $((64 * 1024 * 1024)) "    for (int i = 0;") \
    || fail "the large fragments' progress, as AT-SPI sees it"
echo "$progress"
kill "${xsession_pids[-1]}"
wait "${xsession_pids[-1]}" 2>/dev/null || true
