#!/usr/bin/env bash
# The program with a screen reader, Orca, in a real X session with a session bus and AT-SPI of
# the test's own; speech goes to speech-dispatcher's silent module, and Orca's debug log holds
# every utterance ("SPEECH OUTPUT"). Opened from the keyboard, the table is read cell by cell:
# the caret on code 1's ▯ says "SOH, začátek záhlaví"; F1 there and at code 232 speaks the tip,
# the character and its name first, then the code pages. Skips (77) where Orca is missing.
# Usage: orca.sh <program> <artifact folder>
set -euo pipefail
command -v orca >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "no orca"; exit 77; }
if [ -z "${ASCII_ORCA_SESSION:-}" ]; then
    ASCII_ORCA_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
program=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
documents=$(cd "$(dirname "$0")/../../documents" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Orca's and speech-dispatcher's settings in a home of the test's own: silent speech.
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'DefaultModule dummy\nAddModule "dummy" "sd_dummy" "dummy.conf"\n' \
    >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
log=$artifacts/orca.log
rm -f "$log"

source "$(dirname "$0")/../../scripts/xsession.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
xsession_pids+=($!)
orca --debug-file="$log" >/dev/null 2>&1 &
orca=$!
xsession_pids+=("$orca")
said() { grep -a 'SPEECH OUTPUT' "$log" 2>/dev/null || true; }
for _ in $(seq 200); do said | grep -q 'Screen reader on' && break; sleep 0.05; done
said | grep -q 'Screen reader on' || fail "Orca did not start"

(cd "$documents" && exec "$program" 2>/dev/null) &
app=$!
xsession_pids+=("$app")
window=$(xsession_window '^ASCII tabulka$')
[ -n "$window" ] || fail "no window"
sleep 1
# The table button from the keyboard, then back to the table, to code 1's ▯ (row 1, third
# character), F1; then code 232's è (row 8, last but its TAB), F1. Orca takes its time with each
# key (seconds for a tip, where it asks a program under the sanitizers for its parts), and writes
# its log in blocks: it is read once Orca has ended.
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.7; done; }
keys Tab Tab space
sleep 1
keys shift+Tab shift+Tab ctrl+Home Down Right Right
sleep 1
keys F1
sleep 5
keys Escape ctrl+Home Down Down Down Down Down Down Down Down End Left Left
sleep 1
keys F1
sleep 5
wmctrl -i -c "$window"
wait "$app" || fail "exit code $?"
# Orca closes its log as it ends on a signal.
kill "$orca"
for _ in $(seq 300); do kill -0 "$orca" 2>/dev/null || break; sleep 0.05; done
! kill -0 "$orca" 2>/dev/null || fail "Orca does not end"
said | sed 's/^[0-9:.]* - SPEECH OUTPUT: //' >"$artifacts/orca-said.txt"
heard() { # heard <what it must have said> <why>
    grep -qF -- "$1" "$artifacts/orca-said.txt" \
        || fail "Orca never said '$1' ($2); it said: $(cat "$artifacts/orca-said.txt")"
}
heard "SOH, začátek záhlaví" "the caret on code 1's symbol"
heard "tool tip SOH, začátek záhlaví. U+0001 START OF HEADING. dec 1 · hex 01" "F1 at code 1"
heard "Windows-1250: tentýž znak" "F1 at code 1, its code pages"
heard "U+00E8 LATIN SMALL LETTER E WITH GRAVE. dec 232 · hex E8" "F1 at code 232"
heard "Windows-1250: č  U+010D LATIN SMALL LETTER C WITH CARON" "F1 at code 232, its code pages"
echo "orca: the caret on a control character's ▯ speaks its name; F1 speaks the tip, the character first; what Orca said is in $artifacts/orca-said.txt"
