#!/usr/bin/env bash
# Runs the built program as a native Wayland client under two headless compositors without a GPU.
# weston draws no decorations, so Qt draws its own (as under GNOME): the window's outer size is
# 800x600 as under X11. sway draws its own, whose size the program cannot learn: the client area
# is 798x575, what X11 gives under a typical frame; there the program is also driven from the
# keyboard (wtype): the table, a copy through the Wayland clipboard (wl-paste) equal to the
# table's text, the tip at code 232, the credit line, and exit code 0 when sway closes it.
# sway refuses to run as root: as root, both compositors and the program run as a system user of
# the test's own. Skipped where the compositors or Qt's Wayland plugin are not installed.
# Usage: wayland.sh <program> <table_text> <artifact folder>
set -euo pipefail
for tool in sway grim wtype wl-paste weston weston-screenshooter; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q 'install ok installed' \
    || { echo "SKIP: qt6-wayland is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/shots.sh"
artifacts=$3
mkdir -p "$artifacts"
fail() { echo "FAIL: $*" >&2; exit 1; }
# typed <png> <x> <y>: whether the credit line's last glyph (the "6" of 2026), whose cell
# begins at x, y of the picture, is drawn: its first pass is whole.
typed() {
    awk -v d="$(convert "$1" -crop 16x12+"$2"+"$3" -colorspace Gray -format '%[fx:minima]' info:)" \
        'BEGIN { exit !(d < 0.4) }'
}
pids=()
work=$(mktemp -d)
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

user=$(id -un)
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    user=ascii-tabulka-test
    id "$user" >/dev/null 2>&1 \
        || useradd --system --no-create-home --shell /usr/sbin/nologin "$user" \
        || fail "cannot create the user $user"
    as_user=(runuser -u "$user" --)
fi
# The program, its documents and the expected copy where that user may read them.
mkdir "$work/documents" "$work/runtime" "$work/shots"
cp "$1" "$work/ascii-tabulka"
cp "$here/../../documents/"* "$work/documents/"
"$2" >"$work/table.txt"
chown "$user" "$work/runtime" "$work/shots"
chmod 700 "$work/runtime"
runtime=$work/runtime
app_id=cz.asciitabulka.AsciiTabulka

# as <wayland display> <command...>: runs it as the user, a client of that display.
as() {
    local display=$1
    shift
    "${as_user[@]}" env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$display" \
        SWAYSOCK="${swaysock:-}" "$@"
}
wait_for() { # wait_for <file>
    for _ in $(seq 200); do [ -e "$1" ] && return; sleep 0.05; done
    fail "no $1"
}
start_program() { # start_program <wayland display>: no X display, no platform named
    (cd "$work/documents" && exec "${as_user[@]}" env -u DISPLAY -u QT_QPA_PLATFORM \
        XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$1" "$work/ascii-tabulka") &
    app=$!
    pids+=("$app")
}

# Each compositor is a scenario in a subshell of its own, started in the background so that it
# keeps set -e: its first failure ends it alone, and every failed one is reported at the end.
failures=()
scenario() { # scenario <what> <function>
    "$2" &
    if wait $!; then echo "ok: $1"; else failures+=("$1"); fi
}

# "x y width height" of the program's client area, from sway's tree.
client() {
    as "$display" swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == sys.argv[1]:
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$app_id"
}

under_weston() {
    # The compositor and the program it started end with the scenario.
    trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
    # weston: Qt's decorations; the outer size is read off a screenshot on a plain background.
    cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
locking=false
INI
    "${as_user[@]}" env XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman \
        --socket=weston-test --width=1280 --height=1024 --debug --config="$work/weston.ini" \
        >"$work/weston.log" 2>&1 &
    pids+=($!)
    wait_for "$runtime/weston-test"
    start_program weston-test
    outer=
    for _ in $(seq 40); do
        sleep 0.25
        rm -f "$work/shots/"*.png
        (cd "$work/shots" && as weston-test weston-screenshooter) >/dev/null 2>&1 || continue
        outer=$(convert "$work/shots/"*.png -trim -format '%wx%h' info:)
        [ "$outer" = 800x600 ] && break
    done
    [ "$outer" = 800x600 ] || fail "under weston the outer size is $outer, not 800x600"
    # Kept with the credit line's first pass typed (Qt's decorations put the client 2 pixels
    # right and 30 down).
    weston_shot() {
        (cd "$work/shots" && rm -f ./*.png && as weston-test weston-screenshooter) >/dev/null 2>&1
        convert "$work/shots/"*.png -trim +repage "$artifacts/wayland-weston.png"
        typed "$artifacts/wayland-weston.png" 508 584
    }
    poll 100 weston_shot || fail "under weston the credit line is not typed out"
    kill "$app"
    wait "$app" 2>/dev/null || true
}

under_sway() {
    # The compositor and the program it started end with the scenario.
    trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
    # sway: its own decorations, the window floating as on a desktop.
    cat >"$work/sway.conf" <<CONF
output * resolution 1280x1024 bg #204060 solid_color
for_window [app_id=".*"] floating enable
default_border normal
xwayland disable
CONF
    "${as_user[@]}" env XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        swaysock=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
        display=$(cd "$runtime" && ls wayland-[0-9] 2>/dev/null | head -n1 || true)
        [ -n "$swaysock" ] && [ -n "$display" ] && break
        sleep 0.05
    done
    [ -n "$swaysock" ] && [ -n "$display" ] || fail "sway did not start: $(tail -n3 "$work/sway.log")"
    start_program "$display"
    geometry=
    for _ in $(seq 100); do
        geometry=$(client)
        [[ "$geometry" == *" 798 575" ]] && break
        sleep 0.1
    done
    [[ "$geometry" == *" 798 575" ]] || fail "under sway no $app_id window with a 798x575 client area: '$geometry'"
    read -r x y _ <<<"$geometry"
    shot() { as "$display" grim -g "$x,$y 798x575" - >"$1"; }
    # wtype's keyboard exists only while it runs: it waits first until the program has taken it up.
    keys() { as "$display" wtype -s 300 "$@"; }

    started() { shot "$artifacts/wayland-sway-start.png" && typed "$artifacts/wayland-sway-start.png" 506 554; }
    poll 100 started || fail "under sway the credit line is not typed out"
    darkest=$(shots_credit_ink "$artifacts/wayland-sway-start.png")
    awk -v d="$darkest" 'BEGIN { exit !(d < 0.4) }' || fail "under sway no credit line ($darkest)"
    before=$(shots_pane_ink "$artifacts/wayland-sway-start.png")
    keys -k Tab -k Tab -k space # the upper pane has the focus at start; Tab twice: the table button
    tabled() {
        shot "$artifacts/wayland-sway-table.png"
        awk -v a="$(shots_pane_ink "$artifacts/wayland-sway-table.png")" -v b="$before" \
            'BEGIN { exit !(a < b - 0.02) }'
    }
    poll 60 tabled || fail "under sway the upper pane shows no table"

    # Back to the upper pane (Tab twice from the table button), all of it copied.
    keys -k Tab -k Tab -M ctrl a c -m ctrl
    copied() { as "$display" wl-paste -n >"$work/copied.txt" 2>/dev/null && cmp -s "$work/copied.txt" "$work/table.txt"; }
    poll 60 copied \
        || fail "the copy is not the table's text: $(cmp "$work/copied.txt" "$work/table.txt" || true)"

    # F1 in code 232's cell (row 8, last column) opens the tip beside the caret.
    keys -M ctrl -k Home -m ctrl -k Down -k Down -k Down -k Down -k Down -k Down -k Down -k Down \
        -k End -k Left
    # Before F1 (wtype has sent the keys when it ends; the tip alone changes far more than the
    # caret and the credit line do meanwhile).
    as "$display" grim - >"$work/before-tip.png"
    # The window is active only while a keyboard is there: the picture is taken before wtype ends.
    keys -k F1 -s 2000 &
    typing=$!
    tipped() {
        as "$display" grim - >"$artifacts/wayland-sway-tip.png"
        changed=$(compare -metric AE "$work/before-tip.png" "$artifacts/wayland-sway-tip.png" null: 2>&1 || true)
        [ "${changed%% *}" -gt 20000 ] 2>/dev/null
    }
    poll 30 tipped || fail "under sway no tip on F1 at code 232 ($changed pixels change)"
    wait "$typing"
    keys -k Escape

    as "$display" swaymsg "[app_id=\"$app_id\"] kill" >/dev/null
    code=0
    wait "$app" || code=$?
    [ "$code" -eq 0 ] || fail "closed by sway, the program ended with exit code $code"
}

scenario "weston: 800x600 outside, Qt's decorations" under_weston
scenario "sway: client area, table, copy, tip, credit line, exit code" under_sway
if [ ${#failures[@]} -ne 0 ]; then
    printf 'FAILED: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "wayland: weston 800x600 outside with Qt's decorations; sway client 798x575; table, copy, tip at 232, credit line, exit code 0; screenshots in $artifacts"
