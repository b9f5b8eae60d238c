"""Waits up to 10 s for a top-level accessible of the given role and name in any application on
the AT-SPI bus; prints it with the names and texts of everything in it, or every top-level seen,
and exits 0 or 1."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

def print_tree(accessible, depth=1):
    for i in range(min(accessible.get_child_count(), 100)):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        content = ""
        if "Text" in child.get_interfaces():
            content = Atspi.Text.get_text(child, 0, Atspi.Text.get_character_count(child))
        print("  " * depth + f"{child.get_role_name()} '{child.get_name()}' {content!r}")
        print_tree(child, depth + 1)


# Programs that ended may still be listed for a while; asking them must not wait long.
Atspi.set_timeout(500, 2000)
role, name = sys.argv[1], sys.argv[2]
seen = set()
deadline = time.time() + 10
while time.time() < deadline:
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        for j in range(app.get_child_count() if app else 0):
            top = app.get_child_at_index(j)
            if top is None:
                continue
            found = (top.get_role_name(), top.get_name())
            seen.add(found)
            if found == (role, name):
                print(f"{role} '{name}'")
                print_tree(top)
                sys.exit(0)
    time.sleep(0.2)
print(f"no {role} '{name}'; top-levels seen: {sorted(seen)}", file=sys.stderr)
sys.exit(1)
