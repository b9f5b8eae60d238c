"""Clicks a point of a window (xdotool) and follows, through AT-SPI, the work the click begins in
the program of the given process: the ms until a progress bar shows in its windows, then the ms
until none shows and the pane of the given accessible name holds the given number of characters,
beginning with the given text. Prints both on one line; exits 1 where the bar takes longer than
the limit (in ms) or the text is not there within 60 s.
Usage: atspi_progress.py <pid> <window> <x> <y> <limit ms> <pane> <characters> <start>"""
import subprocess
import sys
import time

from atspi_tree import Atspi, GLib, descendants


def shows_progress(app):
    """Whether one of the program's windows holds a progress bar; a window's own children are
    searched, which asks the program little while it is busy. A window that goes while it is
    asked holds none."""
    try:
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is None or window.get_role() != Atspi.Role.DIALOG:
                continue
            for j in range(window.get_child_count()):
                child = window.get_child_at_index(j)
                if child is not None and child.get_role() == Atspi.Role.PROGRESS_BAR:
                    return True
    except GLib.Error:
        pass
    return False


def program(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def fail(why):
    print(f"FAIL: {why}", file=sys.stderr)
    sys.exit(1)


Atspi.set_timeout(500, 2000)
pid, window, x, y, limit = (int(arg) for arg in sys.argv[1:6])
pane_name, characters, start = sys.argv[6], int(sys.argv[7]), sys.argv[8]
app = program(pid)
if app is None:
    fail(f"no process {pid} on the AT-SPI bus")

subprocess.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"],
               check=True)
clicked = time.monotonic()
bar_ms = None
while bar_ms is None:
    if shows_progress(app):
        bar_ms = round((time.monotonic() - clicked) * 1000)
    elif time.monotonic() - clicked > limit / 1000:
        break
    else:
        time.sleep(0.02)
if bar_ms is None or bar_ms > limit:
    fail(f"no progress bar within {limit} ms of the click (after {bar_ms} ms)")

deadline = clicked + 60
while time.monotonic() < deadline:
    if not shows_progress(app):
        for pane in descendants(app):
            if pane.get_name() == pane_name and "Text" in pane.get_interfaces():
                count = Atspi.Text.get_character_count(pane)
                if count == characters and Atspi.Text.get_text(pane, 0, len(start)) == start:
                    done_ms = round((time.monotonic() - clicked) * 1000)
                    print(f"progress bar after {bar_ms} ms, the text after {done_ms} ms")
                    sys.exit(0)
    time.sleep(0.1)
fail(f"the pane '{pane_name}' did not come to hold {characters} characters")
