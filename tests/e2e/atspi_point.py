"""Prints where on the screen ("x y") the last character of a text shown in a text pane lies:
the pane found by its accessible name in any application on the AT-SPI bus, the text by its
first occurrence. Exits 1 where neither is found within 10 s."""
import sys
import time

from atspi_tree import Atspi, descendants


Atspi.set_timeout(500, 2000)
name, wanted = sys.argv[1], sys.argv[2]
deadline = time.time() + 10
while time.time() < deadline:
    for pane in descendants(Atspi.get_desktop(0)):
        if pane.get_name() != name or "Text" not in pane.get_interfaces():
            continue
        text = Atspi.Text.get_text(pane, 0, Atspi.Text.get_character_count(pane))
        at = text.find(wanted)
        if at < 0:
            continue
        box = Atspi.Text.get_character_extents(pane, at + len(wanted) - 1, Atspi.CoordType.SCREEN)
        print(box.x + box.width // 2, box.y + box.height // 2)
        sys.exit(0)
    time.sleep(0.2)
sys.exit(1)
