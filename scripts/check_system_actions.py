"""Runs `brindlet run-action` against stand-ins of the desktop's services; see check-system-actions."""
import json
import os
import subprocess
import sys
import time

import dbus
import dbusmock

program, scratch = sys.argv[1], sys.argv[2]
failures = []


def run(*arguments, env=None):
    done = subprocess.run([program, "run-action", *arguments], capture_output=True, text=True, timeout=60,
                          env={**os.environ, **(env or {})})
    return done.stdout.strip(), done.stderr.strip(), done.returncode


def expect(what, actual, wanted):
    if actual != wanted:
        failures.append(f"{what}: got {actual!r}, wanted {wanted!r}")
        print(f"FAIL {what}: got {actual!r}, wanted {wanted!r}")
    else:
        print(f"ok   {what}")


def calls(mock, method):
    return [c for c in mock.GetCalls() if c[1] == method]


session = dbus.SessionBus()
system = dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])

# Notifications: the server sees the step's notification, titled with the program's name.
server, obj = dbusmock.DBusTestCase.spawn_server_template("notification_daemon", {}, stdout=subprocess.DEVNULL)
mock = dbus.Interface(session.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
                      dbusmock.MOCK_IFACE)
expect("notification", run("notification", "body=Backup done", "sound=true"), ("{}", "", 0))
notify = calls(mock, "Notify")
expect("Notify was called once", len(notify), 1)
if notify:
    arguments = notify[0][2]
    expect("Notify's app and title", (str(arguments[0]), str(arguments[3]), str(arguments[4])),
           ("Brindlet", "Brindlet", "Backup done"))
    expect("Notify's sound", str(arguments[6].get("sound-name", "")), "message-new-instant")
server.terminate()
server.wait()
expect("no notification server", run("notification")[1:],
       ("Notifications can't be shown: no notification server runs on this desktop.", 1))

# Music: a player named Spotify, and nothing else.
player_bus = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])
player = dbusmock.DBusTestCase.spawn_server("org.mpris.MediaPlayer2.spotify", "/org/mpris/MediaPlayer2",
                                            "org.mpris.MediaPlayer2", stdout=subprocess.DEVNULL)
time.sleep(0.3)
spotify = dbus.Interface(session.get_object("org.mpris.MediaPlayer2.spotify", "/org/mpris/MediaPlayer2"),
                         dbusmock.MOCK_IFACE)
spotify.AddProperty("org.mpris.MediaPlayer2", "Identity", "Spotify")
spotify.AddMethod("org.mpris.MediaPlayer2.Player", "Pause", "", "", "")
expect("music", run("music"), ('{"apps":"Spotify"}', "", 0))
expect("Spotify was paused", len(calls(spotify, "Pause")), 1)
player.terminate()
player.wait()
expect("music without players", run("music", "command=play"), ('{"apps":""}', "", 0))

# logind: suspending and keeping awake.
logind, _ = dbusmock.DBusTestCase.spawn_server_template("logind", {}, stdout=subprocess.DEVNULL)
login = dbus.Interface(system.get_object("org.freedesktop.login1", "/org/freedesktop/login1"), dbusmock.MOCK_IFACE)
expect("sleep the computer", run("sleep", "what=mac"), ("{}", "", 0))
expect("Suspend was called", len(calls(login, "Suspend")), 1)
expect("keep awake", run("keepAwake", "minutes=5"), ("{}", "", 0))
inhibit = calls(login, "Inhibit")
expect("Inhibit was called", [str(a) for a in inhibit[0][2]][0::3] if inhibit else None, ["sleep:idle", "block"])
logind.terminate()
logind.wait()

# The clipboard on the private X server.
expect("copy", run("setClipboard", "text=héllo there"), ("{}", "", 0))
expect("paste", run("getClipboard"), ('{"text":"héllo there"}', "", 0))
expect("copy nothing", run("setClipboard", "text="), ("{}", "", 0))
expect("paste nothing", run("getClipboard"), ('{"text":""}', "", 0))
image = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png", "-i"], stdin=subprocess.PIPE)
image.communicate(b"\x89PNG\r\n\x1a\n")
expect("paste a picture", run("getClipboard"), ('{"text":""}', "", 0))

# Appearance in a GSettings key file.
keyfile = {"GSETTINGS_BACKEND": "keyfile"}
subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", "color-scheme", "default"], env={**os.environ, **keyfile})
expect("appearance", run("appearance", env=keyfile), ("{}", "", 0))
scheme = subprocess.run(["gsettings", "get", "org.gnome.desktop.interface", "color-scheme"], capture_output=True,
                        text=True, env={**os.environ, **keyfile}).stdout.strip()
expect("dark now", scheme, "'prefer-dark'")
expect("back to light", run("appearance", env=keyfile), ("{}", "", 0))

if failures:
    print(f"{len(failures)} failed")
    sys.exit(1)
print("all passed")
