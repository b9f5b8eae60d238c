#!/usr/bin/env bash
# What a screen reader is told under X11, through AT-SPI in a session bus of the test's own: the
# main window is a frame named by its title, and the error box an alert.
# Usage: accessibility.sh <program>
set -euo pipefail
if [ -z "${ASCII_ATSPI_SESSION:-}" ]; then
    ASCII_ATSPI_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
documents=$(cd "$here/../../documents" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
source "$here/../../scripts/xsession.sh"

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
xsession_pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
find_top() { /usr/bin/python3 "$here/atspi_find.py" "$@"; }

(cd "$documents" && exec "$program") &
xsession_pids+=($!)
find_top frame "ASCII tabulka" || fail "the main window is not a frame named ASCII tabulka"

# Without its introduction the program says so in an error box at start.
(cd "$empty" && exec "$program") &
xsession_pids+=($!)
find_top alert "ascii-tabulka" || fail "the error box is not an alert named by its caption"
