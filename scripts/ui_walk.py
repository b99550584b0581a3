"""Finds the running application's controls over the accessibility bus, as a screen reader
would, for scripts/check-ui. Usage:
  ui_walk.py window TITLE          exits 0 once the application shows a window named TITLE
  ui_walk.py press TITLE CONTROL   presses (or ticks) the control named CONTROL in that window
Exits 1 when that doesn't happen within 10 s."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(name):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and (app.get_name() or "").lower() == name.lower():
            return app
    return None


def find(node, role, name, depth=0):
    if node is None or depth > 12:
        return None
    if node.get_role() == role and node.get_name() == name:
        return node
    for index in range(node.get_child_count()):
        found = find(node.get_child_at_index(index), role, name, depth + 1)
        if found is not None:
            return found
    return None


def top_level(app, title):
    """The application's window named TITLE, whatever its role (a main window is a frame)."""
    if app is None:
        return None
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        if window is not None and window.get_name() == title:
            return window
    return None


def wait_for(what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = what()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


PRESSABLE = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX)


def find_control(node, name):
    for role in PRESSABLE:
        found = find(node, role, name)
        if found is not None:
            return found
    return None


def main():
    usage = len(sys.argv) == 3 and sys.argv[1] == "window" or len(sys.argv) == 4 and sys.argv[1] == "press"
    if not usage:
        print("Usage: ui_walk.py window TITLE | press TITLE CONTROL", file=sys.stderr)
        return 64
    title = sys.argv[2]
    window = wait_for(lambda: top_level(application("brindlet"), title))
    if window is None:
        return 1
    if sys.argv[1] == "window":
        return 0
    control = wait_for(lambda: find_control(window, sys.argv[3]))
    if control is None:
        return 1
    return 0 if Atspi.Action.do_action(control, 0) else 1


if __name__ == "__main__":
    sys.exit(main())
