#!/usr/bin/env bash
# Runs the built program in Xvfb under openbox as a user would: finds its one window, checks the
# outer size, clicks the table button, keeps screenshots, and closes it through the window manager.
# Usage: window.sh <program> <artifact folder>
set -euo pipefail
program=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
documents=$(cd "$(dirname "$0")/../../documents" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

# alike <png> <png>: whether the two screenshots are the same, pixel for pixel.
alike() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
# inkier <ink before> <window> <png>: whether the upper pane has more ink than before (a table).
inkier() { awk -v a="$(xsession_pane_ink "$2" "$3")" -v b="$1" 'BEGIN { exit !(a < b - 0.02) }'; }

source "$(dirname "$0")/../../scripts/xsession.sh"
# Session buses autolaunched for this display (see below): none before the program first runs.
# libdbus starts them with the display in their environment, so another session's do not count.
buses() {
    local pid count=0
    for pid in $(pgrep -f 'dbus-launch --autolaunch' || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" \
            && count=$((count + 1))
    done
    echo "$count"
}
buses_before=$(buses)

# Each scenario runs in a subshell of its own, started in the background so that it keeps
# set -e (a subshell in a condition loses it): its first failure ends it alone, and the script goes
# on to the next, reporting every failed scenario at the end.
failures=()
scenario() { # scenario <what> <function>
    "$2" &
    if wait $!; then echo "ok: $1"; else failures+=("$1"); fi
}

main_window() {
    (cd "$documents" && exec "$program") &
    app=$!
    xsession_pids+=("$app")

    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no window titled 'ASCII tabulka'"

    outer_size() {
        local w h extents l r t b
        w=$(xwininfo -id "$window" | awk '/^  Width:/ {print $2}')
        h=$(xwininfo -id "$window" | awk '/^  Height:/ {print $2}')
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
        read -r l r t b <<<"$extents"
        echo "$((w + l + r))x$((h + t + b))"
    }
    size=
    for _ in $(seq 100); do
        size=$(outer_size)
        [ "$size" = 800x600 ] && break
        sleep 0.05
    done
    [ "$size" = 800x600 ] || fail "outer size is $size, not 800x600"

    count=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
    [ "$count" -eq 1 ] || fail "$count visible windows, not one"

    before=$(xsession_pane_ink "$window" "$artifacts/window-start.png")
    xdotool mousemove --window "$window" 250 459 click 1
    poll 60 inkier "$before" "$window" "$artifacts/window-table.png" \
        || fail "the upper pane shows no table after the click"

    # Resting on the character of code 232 (row 8, last column) brings up the inspector: a second
    # window of the program's, the tooltip; on the lower pane, which shows no table, it goes again.
    visible() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
    xdotool mousemove --window "$window" 718 121
    for _ in $(seq 60); do [ "$(visible)" -eq 2 ] && break; sleep 0.05; done
    [ "$(visible)" -eq 2 ] || fail "no inspector over the cell of code 232"
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    read -r left _ top _ <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    import -window root -crop "800x600+$((x - left))+$((y - top))" "$artifacts/window-inspector.png"
    xdotool mousemove --window "$window" 400 520
    for _ in $(seq 60); do [ "$(visible)" -eq 1 ] && break; sleep 0.05; done
    [ "$(visible)" -eq 1 ] || fail "the inspector stays over the lower pane"

    # F1 with the caret in the digits of code 231 (row 7), clicked there, shows the tip at the caret,
    # and it stays with the pointer resting where it clicked, and resting on the tip; Down takes it,
    # shown anew, to 232; Escape hides it.
    xdotool mousemove --window "$window" 645 108 click 1
    xdotool key F1
    for _ in $(seq 60); do [ "$(visible)" -eq 2 ] && break; sleep 0.05; done
    [ "$(visible)" -eq 2 ] || fail "no tip on F1 in the cell of code 231"
    tip_window() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$window" | head -n1; }
    tip_shot() { import -window "$(tip_window)" "$1"; }
    # That nothing takes the tip away has no event to wait for: the pointer rests past Qt's
    # tooltip delay (0.7 s).
    sleep 1
    [ "$(visible)" -eq 2 ] || fail "the tip at the caret went with the pointer resting where it clicked"
    read -r tip_x tip_y tip_w tip_h <<<"$(xwininfo -id "$(tip_window)" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}')"
    xdotool mousemove $((tip_x + tip_w / 2)) $((tip_y + tip_h / 2))
    sleep 1 # past Qt's tooltip delay, as above
    [ "$(visible)" -eq 2 ] || fail "the tip at the caret went with the pointer resting on it"
    tip_shot "$artifacts/tip-231.png"
    xdotool key Down
    moved_on() { tip_shot "$artifacts/tip-232.png" 2>/dev/null && ! alike "$artifacts/tip-231.png" "$artifacts/tip-232.png"; }
    poll 60 moved_on || fail "the tip still tells of 231 after Down"
    [ "$(visible)" -eq 2 ] || fail "the tip went on Down"
    xdotool key Escape
    for _ in $(seq 60); do [ "$(visible)" -eq 1 ] && break; sleep 0.05; done
    [ "$(visible)" -eq 1 ] || fail "Escape leaves the tip open"

    # The introduction fits its pane whole: with the caret at its very end nothing has scrolled. Each
    # screenshot is taken with the focus moved on, so that no caret is drawn.
    # The buttons' strip, where the first button shows the focus once Tab has taken it there.
    strip() { import -window "$window" -crop 776x26+8+446 "$1"; }
    buttons_unfocused() { strip "$artifacts/strip.png" && alike "$artifacts/strip.png" "$artifacts/strip-none.png"; }
    intro_shot() { # intro_shot <key> <png>: the key in the lower pane, then Tab to the button
        xdotool mousemove --window "$window" 400 520 click 1
        poll 60 buttons_unfocused || fail "a click in the lower pane leaves a button focused"
        xdotool key "$1" key Tab
        poll 60 eval '! buttons_unfocused' || fail "Tab from the lower pane focuses no button"
        import -window "$window" -crop 776x86+8+472 "$2"
    }
    strip "$artifacts/strip-none.png"
    intro_shot ctrl+Home "$artifacts/intro-home.png"
    intro_shot ctrl+End "$artifacts/intro-end.png"
    alike "$artifacts/intro-home.png" "$artifacts/intro-end.png" \
        || fail "Ctrl+End scrolls the introduction"

    # The credit line near the foot: its cells start 45 pixels above the outer bottom edge, below the
    # lower pane's last row (557), on the window's background. By now the first pass has been typed.
    credited() {
        import -window "$window" "$artifacts/window-credit.png"
        awk -v d="$(shots_credit_ink "$artifacts/window-credit.png")" 'BEGIN { exit !(d < 0.4) }'
    }
    poll 60 credited || fail "no credit line at the window's foot"

    wmctrl -i -c "$window"
    code=0
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    wait "$app" || code=$?
    [ "$code" -eq 0 ] || fail "exit code $code after closing the window"
}

table_keys() {
    # The keys a user clears and zooms the table with, in a real window: Ctrl+A and Delete empty
    # the pane without an error box and Ctrl+Z brings the table back; Ctrl with the keypad's plus
    # and minus zoom and type nothing, so that zooming back shows the same table, pixel for pixel.
    (cd "$documents" && exec "$program") &
    app=$!
    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no window"
    # Where the focus is: the lower pane's frame shows it (drawn in the highlight colour), and the
    # keys sent before the Tab that took it there have been taken.
    lower_frame() { import -window "$window" -crop 776x4+8+470 "$1"; }
    lower_focused() {
        lower_frame "$artifacts/keys-frame.png"
        ! alike "$artifacts/keys-frame.png" "$artifacts/keys-frame-none.png"
    }
    lower_frame "$artifacts/keys-frame-none.png"
    pane_shot() { # pane_shot <keys> <png>: the keys in the upper pane, then the focus moved on
        xdotool mousemove --window "$window" 400 200 click 1
        poll 60 eval '! lower_focused' || fail "a click in the upper pane leaves the lower one focused"
        xdotool key --delay 50 $1 key Tab
        poll 60 lower_focused || fail "Tab does not take the focus to the lower pane after $1"
        import -window "$window" -crop 776x420+8+8 "$2"
    }
    windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
    pane_shot ctrl+End "$artifacts/keys-empty.png"
    before=$(xsession_pane_ink "$window" "$artifacts/keys-click.png")
    xdotool mousemove --window "$window" 250 459 click 1
    poll 60 inkier "$before" "$window" "$artifacts/keys-click.png" || fail "no table at the click"
    pane_shot ctrl+End "$artifacts/keys-table.png"
    pane_shot "ctrl+a Delete" "$artifacts/keys-deleted.png"
    [ "$(windows)" -eq 1 ] || fail "an error box at select all and Delete"
    same=$(compare -metric AE "$artifacts/keys-empty.png" "$artifacts/keys-deleted.png" null: 2>&1 || true)
    [ "${same%% *}" = 0 ] || fail "the pane is not empty after select all and Delete ($same pixels differ)"
    pane_shot "ctrl+z ctrl+End" "$artifacts/keys-undone.png"
    same=$(compare -metric AE "$artifacts/keys-table.png" "$artifacts/keys-undone.png" null: 2>&1 || true)
    [ "${same%% *}" = 0 ] || fail "Ctrl+Z does not bring the table back ($same pixels differ)"
    pane_shot ctrl+KP_Add "$artifacts/keys-zoomed.png"
    zoomed=$(compare -metric AE "$artifacts/keys-table.png" "$artifacts/keys-zoomed.png" null: 2>&1 || true)
    [ "${zoomed%% *}" != 0 ] || fail "Ctrl with the keypad's plus does not zoom"
    pane_shot "ctrl+KP_Subtract ctrl+End" "$artifacts/keys-unzoomed.png"
    same=$(compare -metric AE "$artifacts/keys-table.png" "$artifacts/keys-unzoomed.png" null: 2>&1 || true)
    [ "${same%% *}" = 0 ] || fail "the keypad's zoom keys changed the table ($same pixels differ)"
    wmctrl -i -c "$window"
    wait "$app" || fail "exit code $?"
}

no_bus_left() {
    # Started without a session bus, the program leaves no bus behind: libdbus would start one for
    # the accessibility bridge (dbus-launch --autolaunch) that outlives it.
    no_bus=$(mktemp -d)
    (cd "$documents" && exec env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$no_bus" "$program") &
    app=$!
    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no window without a session bus"
    # That no bus is started has no event to wait for: the accessibility bridge would ask for one
    # from a thread of its own soon after the window shows, and a bus takes a moment to start.
    sleep 1.5
    wmctrl -i -c "$window"
    wait "$app" || fail "exit code $? without a session bus"
    rmdir "$no_bus"
    sleep 0.5
    [ "$(buses)" -eq "$buses_before" ] || fail "a session bus was started and outlives the program"
}

# table_works <how it was started> <screenshot>: the window of the program started last ($app)
# comes up, shows the table at a click of its button, and closes with exit code 0.
table_works() {
    local window before after
    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no window $1"
    before=$(xsession_pane_ink "$window" "$2")
    xdotool mousemove --window "$window" 250 459 click 1
    poll 60 inkier "$before" "$window" "$2" || fail "no table $1"
    wmctrl -i -c "$window"
    wait "$app" || fail "exit code $? $1"
}

few_descriptors() {
    # Few descriptors: with 20, the fewest the program asks for, the window comes up and the table
    # works; with 19 it says why it cannot and ends with 1; a soft limit of 8 is raised to the hard
    # one. Never a hang, never an error box without text.
    for limit in -n:20 -Sn:8 -n:19; do
        said=$(mktemp)
        (cd "$documents" && ulimit ${limit/:/ } && exec timeout 30 "$program" 2>"$said") &
        app=$!
        if [ "$limit" = -n:19 ]; then
            code=0
            wait "$app" || code=$?
            [ "$code" -eq 1 ] && [ "$(grep -v XDG_RUNTIME_DIR "$said")" = "ascii-tabulka: cannot create the window: Too many open files" ] \
                || fail "with ulimit ${limit/:/ }: exit code $code, said: $(cat "$said")"
            rm -f "$said"
            continue
        fi
        table_works "with ulimit ${limit/:/ }" "$artifacts/window-descriptors.png"
        rm -f "$said"
    done
}

standard_descriptor_closed() {
    # With any standard descriptor closed the window comes up and works: Qt's warnings (here of the
    # missing XDG_RUNTIME_DIR) must not go into the connection to the X server.
    for fd in 0 1 2; do
        (cd "$documents" && case $fd in
            0) exec env -u XDG_RUNTIME_DIR "$program" <&- ;;
            1) exec env -u XDG_RUNTIME_DIR "$program" >&- ;;
            2) exec env -u XDG_RUNTIME_DIR "$program" 2>&- ;;
        esac) &
        app=$!
        table_works "with descriptor $fd closed" "$artifacts/window-closed-$fd.png"
    done
}

missing_introduction() {
    # The error box of a missing introduction comes before the window: a message box, which can be
    # neither resized nor maximised, whose OK button has no icon.
    empty=$(mktemp -d)
    (cd "$empty" && exec "$program") &
    app=$!
    box=$(xsession_window '^ascii-tabulka$')
    [ -n "$box" ] || fail "no error box for a missing introduction"
    allowed() { actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS) && [[ $actions == *_NET_WM_ACTION_CLOSE* ]]; }
    poll 60 allowed || fail "the window manager allows the error box nothing: $actions"
    [[ $actions != *MAXIMIZE* && $actions != *RESIZE* ]] || fail "the error box allows: $actions"
    import -window "$box" "$artifacts/error-box.png"
    wmctrl -i -c "$box"
    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no window after the error box"
    wmctrl -i -c "$window"
    wait "$app" || fail "exit code $? after the error box"
    rmdir "$empty"
}

# box_then_window <folder> <what> [<address space in KiB>]: the program started there shows an
# error box, then, once the box is closed, its window, and ends with exit code 0 when that is
# closed. Prints the ms until the box showed; keeps the box's screenshot.
box_then_window() {
    local folder=$1 what=$2 space=${3:-unlimited} began app box window
    began=$(date +%s%N)
    (cd "$folder" && ulimit -v "$space" && exec timeout 60 "$program") &
    app=$!
    box=$(xsession_window '^ascii-tabulka$')
    [ -n "$box" ] || fail "no error box for $what"
    echo $((($(date +%s%N) - began) / 1000000))
    import -window "$box" "$artifacts/box-${what// /-}.png"
    wmctrl -i -c "$box"
    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no window after the error box for $what"
    wmctrl -i -c "$window"
    wait "$app" || fail "exit code $? after the error box for $what"
}

accents_refused() {
    # An introduction of a letter with 2^21 - 1 accents stacked on it, far more than a line may
    # cost to lay out, is refused within a few seconds, and the window comes up.
    stacked=$(mktemp -d)
    { printf '\xEF\xBB\xBFa'; yes $'\xCC\x81' | tr -d '\n' | head -c $((2 * (2 ** 21 - 1))) || true; } >"$stacked/t11_uvod.txt"
    refused_ms=$(box_then_window "$stacked" "stacked accents")
    [ "$refused_ms" -lt 5000 ] || fail "the stacked accents were refused only after $refused_ms ms"
    rm -rf "$stacked"
}

empty_introduction() {
    # An empty introduction takes no more room than a one-byte one: with 450 MB of address space
    # both load, and no error box comes. (Not under the sanitizers, which reserve terabytes.)
    if [ -z "${LSAN_OPTIONS:-}" ]; then
        for content in "" "x"; do
            small=$(mktemp -d)
            printf '%s' "$content" >"$small/t11_uvod.txt"
            (cd "$small" && ulimit -v 450000 && exec timeout 30 "$program") &
            app=$!
            window=$(xsession_window '^ASCII tabulka$')
            [ -n "$window" ] || fail "no window with ${#content} bytes of introduction in 450 MB"
            [ -z "$(xdotool search --onlyvisible --name '^ascii-tabulka$' 2>/dev/null)" ] \
                || fail "an error box with ${#content} bytes of introduction in 450 MB"
            wmctrl -i -c "$window"
            wait "$app" || fail "exit code $? with ${#content} bytes of introduction in 450 MB"
            rm -rf "$small"
        done
    fi
}

out_of_memory() {
    # A document that fits the pane's limits but not the memory the program may take (64 MiB of
    # lines in 800 MB of address space): "Out of memory." before it is begun, then the window.
    if [ -z "${LSAN_OPTIONS:-}" ]; then
        big=$(mktemp -d)
        { yes 'Kody znaku 0 az 255: radek textu o osmdesati znacich, jak je v souborech obvykle.' \
            | head -c 64M || true; } >"$big/t11_uvod.txt"
        box_then_window "$big" "out of memory" 800000 >/dev/null
        rm -rf "$big"
    fi
}

no_display() {
    # Without a display: one line on standard error and exit code 1, no abort.
    for display in unset :99; do
        code=0
        if [ "$display" = unset ]; then
            said=$(cd "$documents" && env -u DISPLAY "$program" 2>&1 >/dev/null) || code=$?
        else
            said=$(cd "$documents" && DISPLAY=$display "$program" 2>&1 >/dev/null) || code=$?
        fi
        [ "$code" -eq 1 ] || fail "exit code $code without a display ($display)"
        [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] && [[ $said == *"cannot create the window"*DISPLAY* || $said == *"cannot create the window"*'":99"' ]] \
            || fail "without a display ($display) it said: $said"
    done
}

no_such_plugin() {
    # A display that works, and a platform plugin that does not exist: what Qt said, not the display.
    code=0
    said=$(cd "$documents" && QT_QPA_PLATFORM=nosuchplugin "$program" 2>&1 >/dev/null) || code=$?
    [ "$code" -eq 1 ] && [[ $said == *"cannot create the window: "*'platform plugin "nosuchplugin"'* ]] \
        || fail "with a plugin that does not exist (exit code $code) it said: $said"
}

scenario "the window: size, table, tips, introduction, credit line, closing" main_window
scenario "the table cleared, given back and zoomed from the keyboard" table_keys
scenario "no session bus left behind" no_bus_left
scenario "few descriptors" few_descriptors
scenario "a standard descriptor closed" standard_descriptor_closed
scenario "a missing introduction: the error box, then the window" missing_introduction
scenario "a letter with 2^21 - 1 accents refused" accents_refused
scenario "an empty introduction" empty_introduction
scenario "Out of memory before 64 MiB that would not fit" out_of_memory
scenario "no display" no_display
scenario "a platform plugin that does not exist" no_such_plugin
if [ ${#failures[@]} -ne 0 ]; then
    printf 'FAILED: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "e2e: window 800x600, table and credit line shown, closed with exit code 0; refuses a letter with 2^21 - 1 accents at once; says Out of memory before 64 MiB that would not fit 800 MB; leaves no session bus; works with 20 descriptors and says why not with 19; works with a standard descriptor closed; without a display says so and ends with 1; screenshots in $artifacts"
