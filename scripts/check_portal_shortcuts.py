"""A Wayland session with an X server standing in for Xwayland: without a shortcuts portal the
application's shortcuts are X11 grabs, which say once that they reach only X11 windows; with a
portal that serves global shortcuts, the macro's shortcut is bound through it and the
portal's Activated signal runs the macro.

Called by scripts/check-app inside its private session bus, display and home, with the
program, a folder of its own and a macro id: the macro (written here) writes <folder>/pressed."""
import json
import os
import subprocess
import sys
import time

import dbus
import dbusmock

PROGRAM, FOLDER, MACRO = sys.argv[1], sys.argv[2], sys.argv[3]
SERVICE, PATH = "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
MOCK = dbusmock.MOCK_IFACE
failures = []


def check(what, holds):
    print(("ok: " if holds else "FAILED: ") + what, flush=True)
    if not holds:
        failures.append(what)


def eventually(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


def start_app():
    return subprocess.Popen([PROGRAM], env=dict(os.environ, XDG_SESSION_TYPE="wayland"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def stop_app(app):
    app.terminate()
    return app.communicate(timeout=10)[1]


macros = os.path.join(os.environ["XDG_DATA_HOME"], "Brindlet", "Macros")
os.makedirs(macros, exist_ok=True)
pressed = os.path.join(FOLDER, "pressed")
with open(os.path.join(macros, MACRO + ".json"), "w") as macro:
    json.dump({"id": MACRO, "name": "Pressed",
               "triggers": [{"type": "hotkey", "params": {
                   "hotkey": {"keyCode": 0, "modifiers": 0x180000, "display": "\u2325\u2318A"}}}],
               "actions": [{"type": "writeFile", "name": "write1",
                            "params": {"path": pressed, "contents": "done"}}]}, macro)

app = start_app()
time.sleep(3)
said = stop_app(app)
check("without a portal, shortcuts say once that they reach only X11 windows",
      said.count("can only use keyboard shortcuts in X11 windows in this Wayland session") == 1)

portal = dbusmock.DBusTestCase.spawn_server(SERVICE, PATH, SHORTCUTS, stdout=subprocess.DEVNULL)
mock = dbus.SessionBus().get_object(SERVICE, PATH)
mock.AddProperty(SHORTCUTS, "version", dbus.UInt32(1), dbus_interface=MOCK)
# Each request is answered at once with its Response signal, then the request's path.
answer = ("self.EmitSignal('org.freedesktop.portal.Request', 'Response', 'ua{sv}', [dbus.UInt32(0), %s]); "
          "ret = dbus.ObjectPath('/org/freedesktop/portal/desktop/request/1/' + args[%d]['handle_token'])")
mock.AddMethods(SHORTCUTS, [
    ("CreateSession", "a{sv}", "o", answer % (
        "{'session_handle': dbus.String('/org/freedesktop/portal/desktop/session/1/'"
        " + args[0]['session_handle_token'], variant_level=1)}", 0)),
    ("BindShortcuts", "oa(sa{sv})sa{sv}", "o", answer % ("dbus.Dictionary({}, signature='sv')", 3)),
], dbus_interface=MOCK)

app = start_app()
errors = ""
try:
    binds = lambda: mock.GetMethodCalls("BindShortcuts", dbus_interface=MOCK)
    # The macros' shortcuts and the Quick Run shortcut may be registered apart, each change
    # binding every shortcut anew in a session of its own: the last binding holds both.
    check("the shortcuts are bound through the portal",
          eventually(lambda: len(binds()) > 0 and len(binds()[-1][1][1]) >= 2))
    # A later change may bind them again in a new session: the signal goes to the session
    # bound last once no binding has come for a while.
    bound = -1
    while len(binds()) != bound:
        bound = len(binds())
        time.sleep(1.5)
    if binds():
        session, shortcuts = binds()[-1][1][0], binds()[-1][1][1]
        # The Quick Run shortcut is bound beside the macro's.
        ids = [str(id) for id, options in shortcuts if str(options["preferred_trigger"]) == "CTRL+ALT+a"]
        check("the macro's as CTRL+ALT+a", len(ids) == 1)
        described = [str(options["description"]) for id, options in shortcuts if str(id) in ids]
        check("described as the desktop writes it", described == ["Brindlet: Ctrl+Alt+A"])
        mock.EmitSignal(SHORTCUTS, "Activated", "osta{sv}",
                        [dbus.ObjectPath(session), ids[0] if ids else "", dbus.UInt64(0),
                         dbus.Dictionary({}, signature="sv")],
                        dbus_interface=MOCK)
        check("the portal's Activated signal runs the macro", eventually(lambda: os.path.exists(pressed)))
finally:
    errors = stop_app(app)
    portal.terminate()
    portal.wait()
check("and nothing says shortcuts reach only X11 windows", "X11 windows" not in errors)
sys.exit(1 if failures else 0)
