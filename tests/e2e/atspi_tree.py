"""What the AT-SPI scripts share: Atspi itself, and a walk through the accessibles under one."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402,F401


def descendants(accessible, depth=0):
    """Every accessible under this one, eight levels deep at most, a hundred children each."""
    for i in range(min(accessible.get_child_count(), 100)):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        yield child
        if depth < 8:
            yield from descendants(child, depth + 1)
