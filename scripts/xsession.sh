# Sourced: starts Xvfb with openbox on a free display, exports DISPLAY, and stops both (and every
# pid added to xsession_pids) when the calling script exits, then runs the EXIT trap the caller
# had set before sourcing this. Needs `fail` defined by the caller.
# XSESSION_SCREEN sets the screen (default 1280x1024x24).
source "$(dirname "${BASH_SOURCE[0]}")/shots.sh"
xsession_pids=()
xsession_stop() {
    for p in "${xsession_pids[@]}"; do kill "$p" 2>/dev/null || true; done
    # Only its own: the caller's other background jobs are the caller's to wait for.
    for p in "${xsession_pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -f "$xsession_displayfile" "$xsession_wmready"
}
xsession_displayfile=$(mktemp)
xsession_wmready=$(mktemp -u)
# `trap -p` prints the command quoted for the shell: unquote it by evaluating an assignment.
xsession_caller_exit=$(trap -p EXIT)
xsession_caller_exit=${xsession_caller_exit#trap -- }
eval "xsession_caller_exit=${xsession_caller_exit% EXIT}"
xsession_exit() {
    xsession_stop
    eval "$xsession_caller_exit"
}
trap xsession_exit EXIT

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 "${XSESSION_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$xsession_displayfile" >/dev/null 2>&1 &
xsession_pids+=($!)
for _ in $(seq 200); do [ -s "$xsession_displayfile" ] && break; sleep 0.05; done
[ -s "$xsession_displayfile" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$xsession_displayfile")"
# openbox runs its startup command once it manages windows.
openbox --startup "touch $xsession_wmready" >/dev/null 2>&1 &
xsession_pids+=($!)
for _ in $(seq 200); do [ -e "$xsession_wmready" ] && break; sleep 0.05; done
[ -e "$xsession_wmready" ] || fail "openbox did not start"

# xsession_pane_ink <window> <png>: keeps a screenshot of the program's window and prints the
# mean brightness of its upper pane (shots_pane_ink, shots.sh).
xsession_pane_ink() {
    import -window "$1" "$2"
    shots_pane_ink "$2"
}

# Prints the id of the first visible window whose title matches the pattern, waiting up to 10 s.
xsession_window() {
    local window=
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.05
    done
    echo "$window"
}
