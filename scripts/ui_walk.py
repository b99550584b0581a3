"""Finds and drives the running application's controls over the accessibility bus, as a screen
reader would, for scripts/check-ui. Each command waits up to 10 s for what it needs and exits 0
when it was done, 1 when not.
  ui_walk.py window TITLE        a window named TITLE shows
  ui_walk.py focused NAME        the showing object with the keyboard focus is named NAME (waits 2 s)
  ui_walk.py row NAME            the sidebar lists a row NAME
  ui_walk.py no-row NAME         the sidebar lists no row NAME
  ui_walk.py search TEXT         types TEXT as the sidebar's search ("" clears it)
  ui_walk.py menu ROW ITEM       opens ROW's menu (a right click) and chooses ITEM (see ROW_MENU_KEYS)
  ui_walk.py fill FIELD TEXT     puts TEXT into the text field named FIELD
  ui_walk.py press BUTTON        presses the button named BUTTON, which then goes (its page or dialog)
  ui_walk.py press TITLE CONTROL presses (or ticks) the control named CONTROL in the window TITLE
  ui_walk.py toggle TITLE CONTROL
                                 acts Toggle, as a screen reader does, on the control named CONTROL
                                 in the window TITLE (a segment), which then reads as checked
  ui_walk.py click NAME          clicks the showing control named NAME with the pointer (a menu button)
  ui_walk.py type FIELD TEXT     focuses the text field named FIELD and types TEXT over what it holds
                                 (again when a key was lost)
  ui_walk.py text TEXT           a label reading TEXT shows
  ui_walk.py gone NAME           nothing named NAME shows
  ui_walk.py press-beside SIBLING BUTTON
                                 presses the button named BUTTON in the row of the control named SIBLING
  ui_walk.py drag FROM TO        drags the card named FROM by its handle over the card named TO and drops it
  ui_walk.py tab TITLE NAME      presses the tab NAME of the window TITLE
  ui_walk.py shows TITLE TEXT... something showing in the window TITLE has a name holding every TEXT
  ui_walk.py select ROW          clicks the sidebar's row ROW (a macro, Activity, Global Variables)
  ui_walk.py row-state ROW TEXT  the sidebar's row ROW is described as TEXT ("Disabled": switched off)
  ui_walk.py open-run MACRO      opens the activity view's newest run of MACRO (a click on its line)
  ui_walk.py line TEXT           a shown line of a list or tree holds TEXT (an activity step's line)
  ui_walk.py enter FIELD TEXT    puts TEXT into the text field named FIELD and presses Return there
  ui_walk.py drop FILE ROW       drops FILE onto the sidebar's row ROW, as from a file manager
  ui_walk.py focus FIELD         gives the keyboard focus to the text field named FIELD
  ui_walk.py insert-variable FIELD
                                 opens the variable menu beside the text field named FIELD and
                                 chooses its first value (the menu is driven from the keyboard)
  ui_walk.py pill FIELD          the text field named FIELD shows a pill (one object character)
                                 and no raw reference
  ui_walk.py password FIELD TEXT focuses the password field named FIELD and types TEXT over
                                 what it holds
  ui_walk.py pick BUTTON ITEM    presses the add button BUTTON, waits for its item picker's search
                                 field to take the keyboard focus, types ITEM there and presses
                                 Return (the first match is added)
  ui_walk.py close TITLE         asks the window TITLE to close, as a window manager's close
                                 button does
  ui_walk.py key LIST KEY        gives the keyboard focus to the list named LIST and presses KEY
  ui_walk.py menu-beside BUTTON LABEL
                                 clicks the menu button named BUTTON with the pointer and waits for
                                 its menu: 0 when the X server shows the menu against the button's
                                 lower edge (or, opened upward, its upper edge) and just after the
                                 end of the label reading LABEL (its setting's name), 1 when not
                                 (the places are printed)
  ui_walk.py wheel NAME NOTCHES  turns the mouse wheel down NOTCHES notches with the pointer over the
                                 showing picker, spin box or slider named NAME: 0 when the page under it scrolled (the
                                 control moved up), 1 when not (the places are printed)
  ui_walk.py ink NAME LEFT       prints where the words lie that the showing sidebar row or card header
                                 named NAME draws, in pixels: their height and width, the free rows
                                 above and below them in its box, and how many lines they make
                                 (runs of rows between free rows, a part of a letter that a faint
                                 row parts from it not counted); LEFT columns at its left, its
                                 picture, left out; 1 when it draws none
  ui_walk.py words TITLE NAME    prints where the words lie that the showing label or button named
                                 NAME draws in the window TITLE, as ink prints them, in any colour
                                 (a warning's too), then 1 when its box lies inside every box
                                 around it (a card, a page, the window) and 0 when it passes an
                                 edge of one; 1 when it draws none
  ui_walk.py disclose TITLE NAME STATE
                                 acts Toggle on the header in the window TITLE whose name begins
                                 with NAME and a comma (a plugin card's), which then is described
                                 as STATE ("expanded" or "collapsed")
  ui_walk.py read                reads the application's whole tree over and over, as a screen
                                 reader does, asking the application each time (nothing cached),
                                 until it is stopped"""
import pathlib
import struct
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import words_in_picture  # noqa: E402

# The action names are read through calls that newer versions of the library rename.
warnings.filterwarnings("ignore", category=DeprecationWarning)


def application(name="brindlet"):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and (app.get_name() or "").lower() == name.lower():
            return app
    return None


def find_where(node, wanted, depth=0, showing=False):
    """The first node, depth first, for which wanted(node) holds."""
    if node is None or depth > 24:
        return None
    try:
        if wanted(node):
            if not showing or node.get_state_set().contains(Atspi.StateType.SHOWING):
                return node
        children = [node.get_child_at_index(index) for index in range(node.get_child_count())]
    except gi.repository.GLib.Error:  # the object went away while the tree was read (a page changed)
        return None
    for child in children:
        found = find_where(child, wanted, depth + 1, showing)
        if found is not None:
            return found
    return None


def find(node, role, name, depth=0, showing=False):
    """The first node named NAME of that role (any role when None)."""
    return find_where(node, lambda it: (role is None or it.get_role() == role) and it.get_name() == name, depth, showing)


def top_level(app, title):
    """The application's window named TITLE, whatever its role (a main window is a frame)."""
    if app is None:
        return None
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        if window is not None and window.get_name() == title:
            return window
    return None


PRESSABLE = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON)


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


def showing_named(node, words, depth=0):
    """A showing object under NODE whose name holds every one of WORDS."""
    if node is None or depth > 24:
        return None
    try:
        if not node.get_state_set().contains(Atspi.StateType.SHOWING):
            return None
        name = node.get_name() or ""
        if all(word in name for word in words):
            return node
        children = [node.get_child_at_index(index) for index in range(node.get_child_count())]
    except gi.repository.GLib.Error:  # the object went away while the tree was read (a page changed)
        return None
    for child in children:
        found = showing_named(child, words, depth + 1)
        if found is not None:
            return found
    return None


def row(name):
    return find(application(), Atspi.Role.TABLE_CELL, name, showing=True)


LINES = (Atspi.Role.TREE_ITEM, Atspi.Role.TABLE_CELL, Atspi.Role.LIST_ITEM)


def line(wanted):
    """A shown line of a list or tree whose text passes wanted."""
    return find_where(application(), lambda it: it.get_role() in LINES and wanted(it.get_name() or ""), showing=True)


def window_of(node):
    while node is not None and node.get_role() not in (Atspi.Role.FRAME, Atspi.Role.DIALOG, Atspi.Role.WINDOW):
        node = node.get_parent()
    return node


def x_window_named(title):
    """The showing X window of that title; None when none shows."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


def x_window(node):
    """The X window of the node's window, found by its title; None when none shows."""
    window = window_of(node)
    return x_window_named(window.get_name() if window is not None else "")


def x_box(window):
    """WINDOW's (x, y, width, height) on screen, as the X server has it."""
    facts = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    def fact(name):
        return next((line.split(":", 1)[1].strip() for line in facts.splitlines() if line.strip().startswith(name)), "0")
    return tuple(int(fact(name)) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def shown_popups():
    """The showing windows the window manager doesn't place (menus, pickers), by id."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    found = set()
    for line in tree.splitlines():
        words = line.split()
        if not words or not words[0].startswith("0x"):
            continue
        facts = subprocess.run(["xwininfo", "-id", words[0]], capture_output=True, text=True).stdout
        if "Map State: IsViewable" in facts and "Override Redirect State: yes" in facts:
            found.add(int(words[0], 16))
    return found


def screen_box(node):
    """NODE's (x, y, width, height) on screen: its place in its window, from the window's place as
    the X server has it (not as the application believes it is)."""
    holder = window_of(node)
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{holder.get_name()}$"] if holder else ["false"],
                           capture_output=True, text=True).stdout.split()
    placed = [window for window in map(int, found) if window not in shown_popups()]
    if not placed:
        return None
    left, top, _, _ = x_box(placed[0])
    box = node.get_extents(Atspi.CoordType.WINDOW)
    shown = node.get_extents(Atspi.CoordType.SCREEN)
    return left + box.x, top + box.y, shown.width, shown.height


# How far a popup may lie from the edge it opens at (a frame, a shadow), and how far a setting's
# control may begin after the end of its name.
POPUP_SLACK = 4
SETTING_GAP = 24


LISTS = (Atspi.Role.TREE, Atspi.Role.TREE_TABLE, Atspi.Role.TABLE, Atspi.Role.LIST)


def press_in(control, key):
    """KEY typed into the control: its window is given the keyboard, then the control."""
    window = x_window(control)
    if window is not None:
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=False)
    Atspi.Component.grab_focus(control)
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", key], check=True)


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


def named(name, role=None):
    """The showing control named NAME (of any role unless ROLE is given)."""
    return find(application(), role, name, showing=True)


def settled(node):
    """NODE's place on screen once it has stopped moving (a card eases open)."""
    def place():
        box = node.get_extents(Atspi.CoordType.SCREEN)
        return box.x, box.y, box.width, box.height
    last = place()
    for _ in range(25):
        time.sleep(0.2)
        now = place()
        if now == last:
            break
        last = now
    return last


def centre(node):
    x, y, width, height = settled(node)
    return x + width // 2, y + height // 2


def pointer(*arguments):
    subprocess.run(["xdotool", *[str(argument) for argument in arguments]], check=True)


def click(node, button="1"):
    pointer("mousemove", *centre(node), "click", button)


def click_when_found(what):
    """Clicks what `what` finds once it shows: 0 when clicked, 1 when it never showed."""
    target = wait_for(what)
    if target is None:
        return 1
    click(target)
    return 0


# A card is dragged by the handle at the leading edge of its header (a button named as the card).
HANDLE_INSET = 6


def drag(source, target):
    left, top, _, height = settled(source)
    x, y = left + HANDLE_INSET, top + height // 2
    to_x, to_y = centre(target)
    pointer("mousemove", x, y, "mousedown", "1")
    # Past the distance that starts a drag, then in small steps to the other card, where it rests
    # a moment before the drop.
    for index in range(1, 21):
        time.sleep(0.05)
        pointer("mousemove", x + (to_x - x) * index // 20, y + 12 + (to_y - y - 12) * index // 20)
    time.sleep(0.5)
    pointer("mousemove", to_x, to_y + 1)
    time.sleep(0.5)
    pointer("mouseup", "1")


def type_over(field, text):
    """Types TEXT over what the focused FIELD holds, and again while the field doesn't read TEXT
    (a key press is now and then lost while the window is busy): True once it reads TEXT."""
    for _ in range(3):
        pointer("key", "ctrl+a")
        pointer("type", "--delay", "30", text)
        if wait_for(lambda: reads(field, text), seconds=2):
            return True
    return False


def reads(field, text):
    try:
        return field.get_text(0, -1) == text
    except gi.repository.GLib.Error:  # the field went away (its popup closed)
        return False


def focused_after(start, name, seconds=10):
    """Runs start(), then waits for an object named NAME to take the keyboard focus: that object,
    or None. A popup's controls are not in the application's tree, but their focus is announced."""
    heard = []

    def on_focus(event):
        if event.detail1 == 1 and event.source is not None and event.source.get_name() == name:
            heard.append(event.source)

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    try:
        if not start():
            return None
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while not heard and time.monotonic() < deadline:
            if not context.iteration(False):
                time.sleep(0.05)
        return heard[0] if heard else None
    finally:
        listener.deregister("object:state-changed:focused")


def window_picture(window):
    """The X window's picture: its width, height and a function giving a pixel's (red, green, blue)."""
    data = subprocess.run(["xwd", "-silent", "-id", str(window)], capture_output=True, check=True).stdout
    fields = struct.unpack(">25I", data[:100])
    header, width, height, bits, line, colours = fields[0], fields[4], fields[5], fields[11], fields[12], fields[19]
    start, size = header + colours * 12, bits // 8
    def pixel(x, y):
        at = start + y * line + x * size
        return data[at + 2], data[at + 1], data[at]
    return width, height, pixel


WINDOWS = (Atspi.Role.FRAME, Atspi.Role.DIALOG, Atspi.Role.WINDOW)


def box_in_window(node):
    """NODE's (x, y, width, height) in its window: its place from the window's coordinates, its
    size from the screen's (Qt's bridge grows a size in the window's coordinates by the window's
    place on the screen); a window's own begins at 0, 0."""
    place = node.get_extents(Atspi.CoordType.WINDOW)
    size = node.get_extents(Atspi.CoordType.SCREEN)
    if node.get_role() in WINDOWS:
        return 0, 0, size.width, size.height
    return place.x, place.y, size.width, size.height


def ink(node, left, tinted=False):
    """words_in_picture.words() of NODE's box in its window's picture, LEFT columns at its left left
    out. None when it draws no words or shows in no window."""
    window = x_window(node)
    if window is None:
        return None
    width, height, pixel = window_picture(window)
    return words_in_picture.words(pixel, width, height, box_in_window(node), left, tinted)


def inside_every_box(node):
    """Whether NODE's box lies inside the box of each object around it, its window's too."""
    x, y, width, height = box_in_window(node)
    around = node.get_parent()
    while around is not None:
        outer_x, outer_y, outer_width, outer_height = box_in_window(around)
        if not (outer_x <= x and outer_y <= y and x + width <= outer_x + outer_width and y + height <= outer_y + outer_height):
            return False
        if around.get_role() in WINDOWS:
            return True
        around = around.get_parent()
    return False


def read_tree(node, depth=0):
    """Reads NODE and everything under it as a screen reader walking the tree does: its name, role
    and states, the count of its children, then each child by its index and all under it, so the
    count is a while old by the last index."""
    if node is None or depth > 40:
        return
    try:
        node.get_name()
        node.get_role()
        node.get_state_set()
        count = node.get_child_count()
    except GLib.Error:  # the object went away while it was read
        return
    for index in range(count):
        try:
            child = node.get_child_at_index(index)
        except GLib.Error:
            continue
        read_tree(child, depth + 1)


def read_forever():
    while True:
        try:
            app = application()
            if app is not None:
                app.set_cache_mask(Atspi.Cache.NONE)
                read_tree(app)
        except GLib.Error:  # the registry or the application was busy: read again
            pass
        time.sleep(0.05)


def main():
    command, arguments = (sys.argv[1], sys.argv[2:]) if len(sys.argv) > 1 else ("", [])
    if command == "window" and len(arguments) == 1:
        return 0 if wait_for(lambda: top_level(application(), arguments[0])) else 1
    if command == "focused" and len(arguments) == 1:
        def focused():
            return find_where(application(), lambda it: it.get_name() == arguments[0] and
                              it.get_state_set().contains(Atspi.StateType.FOCUSED), showing=True)
        return 0 if wait_for(focused, seconds=2) else 1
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
    if command == "toggle" and len(arguments) == 2:
        window = wait_for(lambda: top_level(application(), arguments[0]))
        control = window and wait_for(lambda: find_control(window, arguments[1]))
        if control is None or not act(control, "Toggle"):
            return 1
        return 0 if wait_for(lambda: control.get_state_set().contains(Atspi.StateType.CHECKED)) else 1
    if command == "menu" and len(arguments) == 2 and arguments[1] in ROW_MENU_KEYS:
        target = wait_for(lambda: row(arguments[0]))
        if target is None:
            return 1
        click(target, "3")
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "--delay", "80", *ROW_MENU_KEYS[arguments[1]]], check=True)
        return 0
    if command == "click" and len(arguments) == 1:
        return click_when_found(lambda: named(arguments[0]))
    if command == "type" and len(arguments) == 2:
        field = wait_for(lambda: named(arguments[0], Atspi.Role.TEXT))
        return 0 if field is not None and field.grab_focus() and type_over(field, arguments[1]) else 1
    if command == "text" and len(arguments) == 1:
        return 0 if wait_for(lambda: named(arguments[0], Atspi.Role.LABEL)) else 1
    if command == "gone" and len(arguments) == 1:
        return 0 if wait_for(lambda: named(arguments[0]) is None) else 1
    if command == "press-beside" and len(arguments) == 2:
        sibling = wait_for(lambda: named(arguments[0]))
        button = sibling and find(sibling.get_parent(), Atspi.Role.PUSH_BUTTON, arguments[1], showing=True)
        return 0 if button is not None and act(button, "Press") else 1
    if command == "wheel" and len(arguments) == 2:
        def field():
            for role in (Atspi.Role.COMBO_BOX, Atspi.Role.SPIN_BUTTON, Atspi.Role.SLIDER):
                found = named(arguments[0], role)
                if found is not None:
                    return found
            return None
        control = wait_for(field)
        if control is None:
            any_role = named(arguments[0])
            print(f"no picker, spin box or slider named {arguments[0]}" +
                  (f" (a {any_role.get_role_name()} is)" if any_role is not None else ""))
            return 1
        before = settled(control)
        pointer("mousemove", *centre(control))
        for _ in range(int(arguments[1])):
            pointer("click", "5")
            time.sleep(0.1)
        after = settled(control)
        if after[1] < before[1]:
            return 0
        print(f"{arguments[0]} ({control.get_role_name()}) stayed at {before} -> {after}")
        return 1
    if command == "drag" and len(arguments) == 2:
        source = wait_for(lambda: named(arguments[0], Atspi.Role.PUSH_BUTTON))
        target = source and wait_for(lambda: named(arguments[1], Atspi.Role.PUSH_BUTTON))
        if target is None:
            return 1
        drag(source, target)
        return 0
    if command == "tab" and len(arguments) == 2:
        window = wait_for(lambda: top_level(application(), arguments[0]))
        tab = window and wait_for(lambda: find(window, Atspi.Role.PAGE_TAB, arguments[1]))
        # The tab bar doesn't report which tab is current: what the page shows is checked apart.
        return 0 if tab is not None and Atspi.Action.do_action(tab, 0) else 1
    if command == "shows" and len(arguments) >= 2:
        return 0 if wait_for(lambda: showing_named(top_level(application(), arguments[0]), arguments[1:])) else 1
    if command == "select" and len(arguments) == 1:
        return click_when_found(lambda: row(arguments[0]))
    if command == "row-state" and len(arguments) == 2:
        def described():
            target = row(arguments[0])
            return target is not None and target.get_description() == arguments[1]
        return 0 if wait_for(described) else 1
    if command == "open-run" and len(arguments) == 1:
        run = wait_for(lambda: line(lambda text: text.startswith(arguments[0] + ", ")))
        if run is None:
            return 1
        click(run)
        return 0
    if command == "line" and len(arguments) == 1:
        return 0 if wait_for(lambda: line(lambda text: arguments[0] in text)) else 1
    if command == "enter" and len(arguments) == 2:
        field = wait_for(lambda: find(application(), Atspi.Role.TEXT, arguments[0], showing=True))
        if field is None or not field.set_text_contents(arguments[1]):
            return 1
        press_in(field, "Return")
        return 0
    if command == "drop" and len(arguments) == 2:
        from xdnd_source import drop_files
        target = wait_for(lambda: row(arguments[1]))
        window = target and x_window(target)
        if window is None:
            return 1
        box = target.get_extents(Atspi.CoordType.SCREEN)
        uri = pathlib.Path(arguments[0]).resolve().as_uri()
        return 0 if drop_files([uri], window, box.x + box.width // 2, box.y + box.height // 2) else 1
    if command == "focus" and len(arguments) == 1:
        field = wait_for(lambda: find(application(), Atspi.Role.TEXT, arguments[0], showing=True))
        return 0 if field is not None and field.grab_focus() else 1
    if command == "insert-variable" and len(arguments) == 1:
        field = wait_for(lambda: find(application(), Atspi.Role.TEXT, arguments[0], showing=True))
        # The field's box, then the row that holds the box and the menu's button.
        holder = field and field.get_parent() and field.get_parent().get_parent()
        button = holder and find(holder, Atspi.Role.PUSH_BUTTON, "Insert a variable", showing=True)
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
    if command == "password" and len(arguments) == 2:
        # A password field reads back only its mask: what is typed there can't be checked.
        field = wait_for(lambda: named(arguments[0], Atspi.Role.PASSWORD_TEXT))
        if field is None or not field.grab_focus():
            return 1
        pointer("key", "ctrl+a")
        pointer("type", "--delay", "30", arguments[1])
        return 0
    if command == "pick" and len(arguments) == 2:
        button = wait_for(lambda: named(arguments[0], Atspi.Role.PUSH_BUTTON))
        search = button and focused_after(lambda: act(button, "Press"), "Search")
        if search is None or not type_over(search, arguments[1]):
            return 1
        pointer("key", "Return")
        return 0
    if command == "close" and len(arguments) == 1:
        from wm_close import close_window
        window = wait_for(lambda: x_window_named(arguments[0]))
        return 0 if window is not None and close_window(window) else 1
    if command == "key" and len(arguments) == 2:
        found = wait_for(lambda: find_where(application(), lambda it: it.get_role() in LISTS
                                            and it.get_name() == arguments[0], showing=True))
        if found is None:
            return 1
        press_in(found, arguments[1])
        return 0
    if command == "menu-beside" and len(arguments) == 2:
        button = wait_for(lambda: named(arguments[0], Atspi.Role.PUSH_BUTTON))
        label = button and wait_for(lambda: named(arguments[1], Atspi.Role.LABEL))
        if label is None:
            return 1
        before = shown_popups()
        click(button)
        opened = wait_for(lambda: shown_popups() - before)
        button_box, label_box = screen_box(button), screen_box(label)
        if not opened or button_box is None or label_box is None:
            return 1
        x, y, width, height = x_box(min(opened))
        left, top, _, tall = button_box
        label_end = label_box[0] + label_box[2]
        against = abs(x - left) <= POPUP_SLACK and (abs(y - (top + tall)) <= POPUP_SLACK or
                                                   abs(y + height - top) <= POPUP_SLACK)
        if against and 0 <= x - label_end <= SETTING_GAP:
            return 0
        print(f"the menu shows at {x},{y} ({width}x{height}); {arguments[0]} at {left},{top} ({tall} high); "
              f"{arguments[1]} ends at {label_end}", file=sys.stderr)
        return 1
    if command == "ink" and len(arguments) == 2:
        def shown():
            return row(arguments[0]) or named(arguments[0], Atspi.Role.PUSH_BUTTON)
        found = wait_for(shown)
        words = found and ink(found, int(arguments[1]))
        if not words:
            return 1
        print(*words)
        return 0
    if command == "words" and len(arguments) == 2:
        def text():
            return find_where(top_level(application(), arguments[0]), lambda it: it.get_name() == arguments[1]
                              and it.get_role() in (Atspi.Role.LABEL, Atspi.Role.PUSH_BUTTON), showing=True)
        found = wait_for(text)
        words = found and ink(found, 0, tinted=found.get_role() == Atspi.Role.LABEL)
        if not words:
            return 1
        print(*words, 1 if inside_every_box(found) else 0)
        return 0
    if command == "disclose" and len(arguments) == 3:
        window = wait_for(lambda: top_level(application(), arguments[0]))
        header = window and wait_for(lambda: find_where(
            window, lambda it: it.get_role() == Atspi.Role.PUSH_BUTTON
            and (it.get_name() or "").startswith(arguments[1] + ", "), showing=True))
        if header is None or not act(header, "Toggle"):
            return 1
        return 0 if wait_for(lambda: header.get_description() == arguments[2]) else 1
    if command == "read" and not arguments:
        read_forever()
    print(__doc__, file=sys.stderr)
    return 64


if __name__ == "__main__":
    sys.exit(main())
