# Sourced by the end-to-end scripts and benchmarks (xsession.sh sources it): what a screenshot of
# the program's client area shows, in the form's own layout at scale 1. Each prints a number.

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
