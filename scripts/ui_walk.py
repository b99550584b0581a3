"""Finds the running application's controls over the accessibility bus, as a screen reader
would, for scripts/check-ui. Usage: ui_walk.py window TITLE | press NAME
window: exits 0 once the application shows a window (or dialog) named TITLE; press: presses the
button named NAME and exits 0 once it is gone. Exits 1 after 10 s."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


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
    try:
        if node.get_role() == role and node.get_name() == name:
            return node
        children = [node.get_child_at_index(index) for index in range(node.get_child_count())]
    except GLib.Error:  # the object went away while the tree was read (a page changed)
        return None
    for child in children:
        found = find(child, role, name, depth + 1)
        if found is not None:
            return found
    return None


def wait_for(what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = what()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def window(title):
    app = application("brindlet")
    return find(app, Atspi.Role.FRAME, title) or find(app, Atspi.Role.DIALOG, title)


def press(name):
    button = wait_for(lambda: find(application("brindlet"), Atspi.Role.PUSH_BUTTON, name))
    if button is None:
        return 1
    button.do_action(0)
    gone = wait_for(lambda: None if find(application("brindlet"), Atspi.Role.PUSH_BUTTON, name) else True)
    return 0 if gone else 1


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("window", "press"):
        print("Usage: ui_walk.py window TITLE | press NAME", file=sys.stderr)
        return 64
    if sys.argv[1] == "press":
        return press(sys.argv[2])
    return 0 if wait_for(lambda: window(sys.argv[2])) is not None else 1


if __name__ == "__main__":
    sys.exit(main())
