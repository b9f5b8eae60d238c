#!/usr/bin/env bash
# The program with a screen reader, Orca, in a real X session with a session bus and AT-SPI of
# the test's own; speech goes to speech-dispatcher's silent module, and Orca's debug log holds
# every utterance ("SPEECH OUTPUT"). Opened from the keyboard, the table is read cell by cell:
# the caret on code 1's ▯ says "SOH, začátek záhlaví"; F1 there and at code 232 speaks the tip,
# the character and its name first, then the code pages; the Menu key speaks the menu's first
# entry. 64 MiB of fragments over the table are heard as they are seen: their progress, then the
# news, never an empty pane; keys are answered at once afterwards, and the table over them is
# heard within 2 s. Skips (77) where Orca is missing. The test's Orca is a session of its own
# (its own buses and display): it runs beside the user's Orca and leaves it alone.
# Usage: orca.sh <program> <artifact folder>
set -euo pipefail
command -v orca >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "no orca"; exit 77; }
if [ -z "${ASCII_ORCA_SESSION:-}" ]; then
    # Every process of the session carries this mark in its environment, daemons included.
    ASCII_ORCA_SESSION=$$.$RANDOM exec dbus-run-session -- "$0" "$@"
fi
program=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
documents=$(cd "$(dirname "$0")/../../documents" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../../scripts/orca_session.sh"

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
waits_for "!, vykřičník. U+0021 EXCLAMATION MARK. dec 33" "the tip following the caret to code 33"
keys Escape ctrl+Home Down Down Down Down Down Down Down Down End Left Left
waits_for "'è'" "the caret on code 232"
keys F1
waits_for "è, malé e s obrácenou čárkou. U+00E8 LATIN SMALL LETTER E WITH GRAVE. dec 232 · hex E8" \
    "F1 at code 232, its Czech name first"
waits_for "Windows-1250: č  U+010D LATIN SMALL LETTER C WITH CARON" "F1 at code 232, its code pages"
# The pointer resting on code 65's A.
keys Escape
point=$(/usr/bin/python3 "$(dirname "$0")/atspi_point.py" "Tabulka znaků" $'\t65\tA') \
    || fail "no code 65 in the table pane"
xdotool mousemove ${point% *} ${point#* }
waits_for "tool tip A, velké A. U+0041 LATIN CAPITAL LETTER A. dec 65" "the pointer on code 65"
# The Menu key: the menu speaks as it opens, its first entry with it.
mark_said
keys Escape Menu
waits_for "Vybrat vše" "the Menu key's menu, its first entry"
# The window closes only once Orca has taken the last key (Qt passes each key to the screen
# reader before it delivers it).
mark_said
keys Escape
waits_for "escape" "Escape closing the menu"
wmctrl -i -c "$window"
wait "$app" || fail "exit code $?"

# 64 MiB of fragments over the table: Orca speaks the progress window's bar, which has the focus,
# as the window comes up (what is loaded and how far) and as it moves; the table stays what it
# reads until the fragments are in, then it hears the news.
large=$(mktemp -d)
cp "$documents/t11_uvod.txt" "$large/"
{ yes '    for (int i = 0; i < count; ++i) total += values[i] * weight; // sum' | head -c 64M || true; } \
    >"$large/t11_Butt2.txt"
lines=$(awk 'END { print NR }' "$large/t11_Butt2.txt") # the last line is cut short
mark_said
(cd "$large" && exec "$program" 2>/dev/null) &
app=$!
xsession_pids+=("$app")
window=$(xsession_window '^ASCII tabulka$')
[ -n "$window" ] || fail "no window for the large fragments"
waits_for "Tabulka znaků text" "the window's focus, again"
keys Tab Tab space
waits_for "Pole Tabulka znaků: nový text, 32 řádků." "the table before the fragments"
mark_said
xdotool mousemove --window "$window" 600 459 click 1
waits_for "t11_Butt2.txt" "the progress window's bar"
waits_for "Pole Tabulka znaků: nový text, $lines řádků." "the news once the fragments are in"
said | tail -n +$((said_mark + 1)) >"$artifacts/orca-said-load.txt"
! grep -qF "bez textu" "$artifacts/orca-said-load.txt" \
    || fail "Orca heard the table pane empty during the load: $(cat "$artifacts/orca-said-load.txt")"
grep -qE "(^|[' ])[1-9][0-9]* percent" "$artifacts/orca-said-load.txt" \
    || fail "no progress above 0 heard: $(cat "$artifacts/orca-said-load.txt")"
# Keys answered at once after the load: back to the button, whose name Orca says.
mark_said
xdotool key shift+Tab
heard_within 1 "Vytvoř ASCII tabulku push button" "a key after the load"
# The table over the fragments, heard within 2 s.
mark_said
xdotool key space
heard_within 2 "Pole Tabulka znaků: nový text, 32 řádků." "the table over the fragments"
said >"$artifacts/orca-said.txt"
wmctrl -i -c "$window"
wait "$app" || fail "exit code $? after the large fragments"
rm -rf "$large"
echo "orca: the caret on a control character's ▯ speaks its name; F1 speaks the tip, the character first; the Menu key speaks the menu's first entry; a long load over the table is heard with its progress and its news, never empty; keys answered at once after it; what Orca said is in $artifacts/orca-said.txt"
