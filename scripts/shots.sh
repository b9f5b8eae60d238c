# Sourced by the end-to-end scripts and benchmarks (xsession.sh sources it): what a screenshot of
# the program's client area shows, in the form's own layout at scale 1 (each shots_ function prints a
# number), and poll, which waits for a condition the scripts look for.

# poll <tries> <command...>: runs the command every 50 ms until it succeeds, at most that often.
poll() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# shots_pane_ink <png>: the mean brightness of the upper pane, which drops when the table fills it.
shots_pane_ink() {
    convert "$1" -crop 760x420+16+16 -colorspace Gray -format '%[fx:mean]' info:
}

# shots_credit_ink <png>: the darkest pixel of the band where the credit line is typed, below the
# lower pane's last row (557) and above the client area's foot; under 0.4 once it is drawn.
shots_credit_ink() {
    local height
    height=$(identify -format '%h' "$1")
    convert "$1" -crop "260x$((height - 558))+258+558" -colorspace Gray -format '%[fx:minima]' info:
}
