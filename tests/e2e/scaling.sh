#!/usr/bin/env bash
# Runs the program at screen scales 1, 2, 0.75 and 1.5 (QT_SCALE_FACTOR) and checks that the
# window scales as one: at 2 and 0.75 its outer size and the edges of both panes lie at twice and
# three quarters their places at 1. A factor that is no positive number counts as 1, a scale
# beyond what a screen shows (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI, Xft.dpi) is
# held to 8 or a quarter. Keeps a screenshot at each scale. Usage: scaling.sh <program> <artifact folder>
set -euo pipefail
program=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
documents=$(cd "$(dirname "$0")/../../documents" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
XSESSION_SCREEN=2560x1600x24 source "$(dirname "$0")/../../scripts/xsession.sh"

# measure <scale>: prints "outer_w outer_h top bottom next": the outer size, and along a column
# through both panes, the first and last row of the upper pane's white and the first of the lower's.
measure() {
    local scale=$1 app window w h extents l r t b shot
    (cd "$documents" && QT_SCALE_FACTOR=$scale exec "$program") &
    awk -v s="$scale" 'BEGIN { exit !(s + 0 > 0) }' || scale=1
    app=$!
    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no window at scale $scale"
    # The window manager's frame comes first, then the outer size is made good: wait until the
    # size holds still.
    local size= previous= steady=0
    for _ in $(seq 100); do
        size=$(xwininfo -id "$window" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}')
        if [ "$size" = "$previous" ]; then steady=$((steady + 1)); else steady=0; fi
        [ $steady -ge 4 ] && break
        previous=$size
        sleep 0.1
    done
    read -r w h <<<"$size"
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"$extents"
    shot="$artifacts/window-scale-$scale.png"
    import -window "$window" "$shot"
    wmctrl -i -c "$window"
    wait "$app" || fail "exit code $? at scale $scale"
    local column
    column=$(awk -v s="$scale" 'BEGIN { printf "%d", 509 * s }')
    # Down the gap between the buttons, runs of white at least 5 rows long (scaled): the upper
    # pane's inside, then the lower's.
    convert "$shot" -crop "1x$h+$column+0" -colorspace Gray -depth 8 txt:- | awk -F'[ :,()]+' \
        -v w=$((w + l + r)) -v h=$((h + t + b)) -v min="$(awk -v s="$scale" 'BEGIN { print 5 * s }')" '
        function close_run() { if (start != "" && last - start + 1 >= min) runs[n++] = start " " last; start = "" }
        NR == 1 { next }
        $4 >= 250 { if (start == "") start = $2; last = $2; next }
        { close_run() }
        END { close_run(); split(runs[0], a, " "); split(runs[1], b, " "); print w, h, a[1], a[2], b[1] }'
}

at1=$(measure 1) && at2=$(measure 2) && at075=$(measure 0.75) && measure 1.5 >/dev/null || exit 1
read -r w1 h1 top1 bottom1 next1 <<<"$at1"
[ -n "$next1" ] || fail "no panes found at scale 1: '$at1'"
echo "scale 1: outer ${w1}x$h1, upper pane rows $top1-$bottom1, lower pane from $next1"
scaled() { # scaled <factor> <measured at it>: every figure the factor times that at 1
    local w h top bottom next
    read -r w h top bottom next <<<"$2"
    [ -n "$next" ] || fail "no panes found at scale $1: '$2'"
    echo "scale $1: outer ${w}x$h, upper pane rows $top-$bottom, lower pane from $next"
    awk -v f="$1" -v a="$at1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ")
        split("outer width,outer height,the upper pane'"'"'s top,the upper pane'"'"'s bottom,the lower pane'"'"'s top", what, ",")
        for (i = 1; i <= 5; ++i) {
            d = y[i] - f * x[i]
            if (d > 3 || d < -3) { printf "FAIL: %s is %d at scale %s, not %s times %d\n", what[i], y[i], f, f, x[i] > "/dev/stderr"; exit 1 }
        } }' || exit 1
}
scaled 2 "$at2"
scaled 0.75 "$at075"
for bad in 0 -2 abc; do
    [ "$(measure "$bad" | cut -d' ' -f1-2)" = "$w1 $h1" ] || fail "QT_SCALE_FACTOR=$bad does not give the window at 1"
done
# Scales beyond what a screen shows, from any setting, are held to 8 and a quarter, and one that
# is no scale counts as 1, with one line naming it: the window still comes up, within a few
# hundred MiB, and closes with exit code 0. An X resource Xft.dpi beyond is taken as the
# screen's own dots per inch.
held() { # held <name> <what it said, as a pattern> <environment assignments...>
    local name=$1 said=$2 app window peak
    shift 2
    (cd "$documents" && exec env "$@" timeout 60 "$program" 2>"$artifacts/scale-$name.txt") &
    app=$!
    window=$(xsession_window '^ASCII tabulka$')
    [ -n "$window" ] || fail "no window with $name"
    sleep 0.5
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$(pgrep -f -n "^$program\$" || echo "$app")/status" 2>/dev/null || echo 0)
    wmctrl -i -c "$window"
    wait "$app" || fail "exit code $? with $name"
    [ "$(grep -c -v XDG_RUNTIME_DIR "$artifacts/scale-$name.txt")" = 1 ] \
        && grep -q -E "$said" "$artifacts/scale-$name.txt" \
        || fail "with $name it said: $(cat "$artifacts/scale-$name.txt")"
    [ "${peak:-0}" -lt $((512 * 1024)) ] || fail "peak memory $((peak / 1024)) MiB with $name"
}
held factor-1e9 'QT_SCALE_FACTOR 1e9 .*using 8$' QT_SCALE_FACTOR=1e9
held factor-100 'QT_SCALE_FACTOR 100 .*using 8$' QT_SCALE_FACTOR=100
held factor-1e-9 'QT_SCALE_FACTOR 1e-9 .*using 0.25$' QT_SCALE_FACTOR=1e-9
for none in inf nan -2; do
    held "factor$none" "QT_SCALE_FACTOR $none is no scale a screen shows; using 1\$" QT_SCALE_FACTOR=$none
done
held screens-1e9 'QT_SCREEN_SCALE_FACTORS 1e9 .*using 8$' QT_SCREEN_SCALE_FACTORS=1e9
held screens-0.01 'QT_SCREEN_SCALE_FACTORS 0.01 .*using 0.25$' QT_SCREEN_SCALE_FACTORS=0.01
held font-dpi 'QT_FONT_DPI 1000000 .*using 768$' QT_FONT_DPI=1000000
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	1000000"
held xft-dpi "the screen's 1000000 dots per inch .*using 768\$" XFT=1000000
xprop -root -remove RESOURCE_MANAGER
echo "scaling: the window at 2 and 0.75 is that factor times the window at 1, a factor that is no positive number counts as 1, and a scale beyond 8 or below a quarter from any setting is held there; screenshots in $artifacts"
