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
# Tooltips under the pointer are spoken where the user asks for them (Orca's "present tooltips").
mkdir -p "$XDG_DATA_HOME/orca"
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'SETTINGS'
{"general": {"presentToolTips": true}, "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "presentToolTips": true}}}
SETTINGS
log=$artifacts/orca.log
rm -f "$log"

source "$(dirname "$0")/../../scripts/xsession.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
xsession_pids+=($!)
# Orca writes its log through a buffered file; opened line-buffered, each utterance is there as
# soon as Orca speaks it, and the test waits for what it expects instead of guessing how long
# Orca takes (seconds per tip on a loaded machine, more under the sanitizers).
orca_python=$(head -n1 "$(command -v orca)" | sed 's/^#! *//')
$orca_python -c '
import builtins, runpy, sys
orca, log = sys.argv[1], sys.argv[2].split("=", 1)[1]
plain_open = builtins.open
def line_buffered(file, mode="r", *rest, **named):
    if file == log and "w" in mode:
        named.setdefault("buffering", 1)
    return plain_open(file, mode, *rest, **named)
builtins.open = line_buffered
sys.argv[0:2] = ["orca"]
runpy.run_path(orca, run_name="__main__")
' "$(command -v orca)" --debug-file="$log" >/dev/null 2>&1 &
orca=$!
xsession_pids+=("$orca")
said() { grep -a 'SPEECH OUTPUT' "$log" 2>/dev/null | sed 's/^[0-9:.]* - SPEECH OUTPUT: //' || true; }
# What Orca said before the mark is not looked at again (mark_said).
said_mark=0
mark_said() { said_mark=$(said | wc -l); }
# waits_for <what Orca must say> <why>: up to 60 s, since the mark.
waits_for() {
    for _ in $(seq 600); do said | tail -n +$((said_mark + 1)) | grep -qF -- "$1" && return; sleep 0.1; done
    said >"$artifacts/orca-said.txt"
    fail "Orca never said '$1' ($2); it said: $(cat "$artifacts/orca-said.txt")"
}
waits_for "Screen reader on" "Orca starting"

(cd "$documents" && exec "$program" 2>/dev/null) &
app=$!
xsession_pids+=("$app")
window=$(xsession_window '^ASCII tabulka$')
[ -n "$window" ] || fail "no window"
waits_for "Tabulka znaků text" "the window's focus, the table pane"
# The table button from the keyboard, then back to the table, to code 1's ▯ (row 1, third
# character), F1; then code 232's è (row 8, last but its TAB), F1.
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.3; done; }
keys Tab Tab space
waits_for "Pole Tabulka znaků: nový text, 32 řádků." "the table button's click"
keys shift+Tab shift+Tab ctrl+Home Down Right Right
waits_for "SOH, začátek záhlaví" "the caret on code 1's symbol"
keys F1
waits_for "tool tip SOH, začátek záhlaví. U+0001 START OF HEADING. dec 1 · hex 01" "F1 at code 1"
waits_for "Windows-1250: tentýž znak" "F1 at code 1, its code pages"
# The tip follows the caret: past the TAB, onto code 33.
keys Right Right
waits_for "!. U+0021 EXCLAMATION MARK. dec 33" "the tip following the caret to code 33"
keys Escape ctrl+Home Down Down Down Down Down Down Down Down End Left Left
waits_for "'è'" "the caret on code 232"
keys F1
waits_for "U+00E8 LATIN SMALL LETTER E WITH GRAVE. dec 232 · hex E8" "F1 at code 232"
waits_for "Windows-1250: č  U+010D LATIN SMALL LETTER C WITH CARON" "F1 at code 232, its code pages"
# The pointer resting on code 65's A.
keys Escape
point=$(/usr/bin/python3 "$(dirname "$0")/atspi_point.py" "Tabulka znaků" $'\t65\tA') \
    || fail "no code 65 in the table pane"
xdotool mousemove ${point% *} ${point#* }
waits_for "tool tip A. U+0041 LATIN CAPITAL LETTER A. dec 65" "the pointer on code 65"
wmctrl -i -c "$window"
wait "$app" || fail "exit code $?"

# 64 MiB of fragments: Orca speaks the progress window's bar, which has the focus, as the window
# comes up: what is loaded and how far (the window's caption before it, where the focus does not
# come first).
large=$(mktemp -d)
cp "$documents/t11_uvod.txt" "$large/"
{ yes '    for (int i = 0; i < count; ++i) total += values[i] * weight; // sum' | head -c 64M || true; } \
    >"$large/t11_Butt2.txt"
mark_said
(cd "$large" && exec "$program" 2>/dev/null) &
app=$!
xsession_pids+=("$app")
window=$(xsession_window '^ASCII tabulka$')
[ -n "$window" ] || fail "no window for the large fragments"
waits_for "Tabulka znaků text" "the window's focus, again"
xdotool mousemove --window "$window" 600 459 click 1
waits_for "t11_Butt2.txt" "the progress window's bar"
waits_for "percent" "the progress window's bar"
# The main window takes a close only once the progress window has gone with the load.
for _ in $(seq 600); do
    [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -eq 1 ] && break
    sleep 0.1
done
said >"$artifacts/orca-said.txt"
wmctrl -i -c "$window"
wait "$app" || fail "exit code $? after the large fragments"
rm -rf "$large"
echo "orca: the caret on a control character's ▯ speaks its name; F1 speaks the tip, the character first; a long load's progress window is spoken; what Orca said is in $artifacts/orca-said.txt"
