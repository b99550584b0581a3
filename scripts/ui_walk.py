"""Finds and drives the running application's controls over the accessibility bus, as a screen
reader would, for scripts/check-ui. Each command waits up to 10 s for what it needs and exits 0
when it was done, 1 when not.
  ui_walk.py window TITLE        a window named TITLE shows
  ui_walk.py row NAME            the sidebar lists a row NAME
  ui_walk.py no-row NAME         the sidebar lists no row NAME
  ui_walk.py search TEXT         types TEXT as the sidebar's search ("" clears it)
  ui_walk.py menu ROW ITEM       opens ROW's menu (a right click) and chooses ITEM (see ROW_MENU_KEYS)
  ui_walk.py fill FIELD TEXT     puts TEXT into the text field named FIELD
  ui_walk.py press BUTTON        presses the button named BUTTON, which then goes (its page or dialog)
  ui_walk.py press TITLE CONTROL presses (or ticks) the control named CONTROL in the window TITLE
  ui_walk.py focus FIELD         gives the keyboard focus to the text field named FIELD
  ui_walk.py insert-variable FIELD
                                 opens the variable menu beside the text field named FIELD and
                                 chooses its first value (the menu is driven from the keyboard)
  ui_walk.py pill FIELD          the text field named FIELD shows a pill (one object character)
                                 and no raw reference"""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The action names are read through calls that newer versions of the library rename.
warnings.filterwarnings("ignore", category=DeprecationWarning)


def application(name="brindlet"):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and (app.get_name() or "").lower() == name.lower():
            return app
    return None


def find(node, role, name, depth=0, showing=False):
    if node is None or depth > 16:
        return None
    try:
        if node.get_role() == role and node.get_name() == name:
            if not showing or node.get_state_set().contains(Atspi.StateType.SHOWING):
                return node
        children = [node.get_child_at_index(index) for index in range(node.get_child_count())]
    except gi.repository.GLib.Error:  # the object went away while the tree was read (a page changed)
        return None
    for child in children:
        found = find(child, role, name, depth + 1, showing)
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


PRESSABLE = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX)


def find_control(node, name):
    for role in PRESSABLE:
        found = find(node, role, name)
        if found is not None:
            return found
    return None


def wait_for(what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = what()
        if found is not None and found is not False:
            return found
        time.sleep(0.2)
    return None


def act(node, wanted):
    for index in range(node.get_n_actions()):
        if node.get_action_name(index) == wanted:
            return node.do_action(index)
    return False


def row(name):
    return find(application(), Atspi.Role.TABLE_CELL, name, showing=True)


def right_click(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "3"], check=True)


# A popup menu is not among the application's windows for assistive technology, so a row's menu
# is driven from the keyboard: its items in order are Run, Duplicate, the pin, Move to Folder
# (New Folder… last), Snooze (Until Tomorrow Morning last), Export…, Delete….
ROW_MENU_KEYS = {
    "Run": ["Down", "Return"],
    "Duplicate": ["Down"] * 2 + ["Return"],
    "Pin": ["Down"] * 3 + ["Return"],
    "New Folder…": ["Down"] * 4 + ["Right", "Up", "Return"],
    "Until Tomorrow Morning": ["Down"] * 5 + ["Right", "Up", "Return"],
    "Export…": ["Down"] * 6 + ["Return"],
    "Delete…": ["Down"] * 7 + ["Return"],
}


def main():
    command, arguments = (sys.argv[1], sys.argv[2:]) if len(sys.argv) > 1 else ("", [])
    if command == "window" and len(arguments) == 1:
        return 0 if wait_for(lambda: top_level(application(), arguments[0])) else 1
    if command == "row" and len(arguments) == 1:
        return 0 if wait_for(lambda: row(arguments[0])) else 1
    if command == "no-row" and len(arguments) == 1:
        return 0 if wait_for(lambda: row(arguments[0]) is None) else 1
    if command == "search" and len(arguments) == 1:
        field = wait_for(lambda: find(application(), Atspi.Role.TEXT, "Search macros"))
        return 0 if field is not None and field.set_text_contents(arguments[0]) else 1
    if command == "fill" and len(arguments) == 2:
        field = wait_for(lambda: find(application(), Atspi.Role.TEXT, arguments[0], showing=True))
        return 0 if field is not None and field.set_text_contents(arguments[1]) else 1
    if command == "press" and len(arguments) == 1:
        def shown():
            return find(application(), Atspi.Role.PUSH_BUTTON, arguments[0], showing=True)
        button = wait_for(shown)
        if button is None or not act(button, "Press"):
            return 1
        return 0 if wait_for(lambda: shown() is None) else 1
    if command == "press" and len(arguments) == 2:
        window = wait_for(lambda: top_level(application(), arguments[0]))
        control = window and wait_for(lambda: find_control(window, arguments[1]))
        return 0 if control is not None and Atspi.Action.do_action(control, 0) else 1
    if command == "menu" and len(arguments) == 2 and arguments[1] in ROW_MENU_KEYS:
        target = wait_for(lambda: row(arguments[0]))
        if target is None:
            return 1
        right_click(target)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "--delay", "80", *ROW_MENU_KEYS[arguments[1]]], check=True)
        return 0
    if command == "focus" and len(arguments) == 1:
        field = wait_for(lambda: find(application(), Atspi.Role.TEXT, arguments[0], showing=True))
        return 0 if field is not None and field.grab_focus() else 1
    if command == "insert-variable" and len(arguments) == 1:
        field = wait_for(lambda: find(application(), Atspi.Role.TEXT, arguments[0], showing=True))
        # The field's box, then the row that holds the box and the menu's button.
        row = field and field.get_parent() and field.get_parent().get_parent()
        button = row and find(row, Atspi.Role.PUSH_BUTTON, "Insert a variable", showing=True)
        if not button or not act(button, "Press"):
            return 1
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "--delay", "80", "Down", "Return"], check=True)
        return 0
    if command == "pill" and len(arguments) == 1:
        def shows_pill():
            field = find(application(), Atspi.Role.TEXT, arguments[0], showing=True)
            shown = field and field.get_text(0, -1)
            return shown is not None and "\ufffc" in shown and "{{" not in shown
        return 0 if wait_for(shows_pill) else 1
    print(__doc__, file=sys.stderr)
    return 64


if __name__ == "__main__":
    sys.exit(main())
