"""Runs `brindlet run-action` against python-dbusmock stand-ins on the buses and checks what
they were asked: the notification server, a media player and logind.

Called by scripts/check-system-actions inside a private session bus, with
DBUS_SYSTEM_BUS_ADDRESS pointing at a private system bus."""
import json
import subprocess
import sys

import dbus
import dbusmock

PROGRAM = sys.argv[1]
MOCK = dbusmock.MOCK_IFACE
failures = []
processes = []


def check(what, got, wanted):
    if got == wanted:
        print(f"ok   {what}", flush=True)
    else:
        print(f"FAIL {what}: got {got!r}, wanted {wanted!r}", flush=True)
        failures.append(what)


def run_action(*words):
    done = subprocess.run([PROGRAM, "run-action", *words], capture_output=True, text=True, timeout=60)
    return done.stdout.strip(), done.stderr.strip(), done.returncode


def spawn(name, path, interface, system):
    processes.append(dbusmock.DBusTestCase.spawn_server(name, path, interface, system_bus=system,
                                                        stdout=subprocess.DEVNULL))
    return (dbus.SystemBus() if system else dbus.SessionBus()).get_object(name, path)


def spawn_template(template, system):
    process, obj = dbusmock.DBusTestCase.spawn_server_template(template, {}, stdout=subprocess.DEVNULL,
                                                               system_bus=system)
    processes.append(process)
    return obj


def calls(mock, method):
    return [list(arguments) for _, arguments in mock.GetMethodCalls(method, dbus_interface=MOCK)]


def check_notifications():
    check("no server", run_action("notification", "body=Hi"),
          ("", "Notifications can't be shown: no notification server runs on this desktop.", 1))
    server = spawn_template("notification_daemon", system=False)
    check("notify", run_action("notification", "body=Hi", "sound=true"), ("{}", "", 0))
    shown = calls(server, "Notify")
    check("one notification", len(shown), 1)
    if shown:
        app, replaces, icon, summary, body, actions, hints, timeout = shown[0]
        check("its app, and the app's name without a title", (str(app), str(summary), str(body)),
              ("Brindlet", "Brindlet", "Hi"))
        check("no click, no action", list(actions), [])
        check("the sound and the desktop entry", {str(k): str(v) for k, v in hints.items()},
              {"desktop-entry": "org.brindlet.Brindlet", "sound-name": "message-new-instant"})
    check("a click offers the default action",
          run_action("notification", "title=T", "onClick=link", "openLink=https://example.com"), ("{}", "", 0))
    shown = calls(server, "Notify")
    if len(shown) == 2:
        check("its actions", [str(a) for a in shown[1][5]], ["default", "Open"])


def check_music():
    check("no player", run_action("music", "command=pause"), ('{"apps":""}', "", 0))
    player = spawn("org.mpris.MediaPlayer2.spotify", "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player",
                   system=False)
    player.AddMethod("org.mpris.MediaPlayer2.Player", "Pause", "", "", "", dbus_interface=MOCK)
    player.AddProperty("org.mpris.MediaPlayer2", "Identity", "Spotify", dbus_interface=MOCK)
    check("spotify", run_action("music", "command=pause"), ('{"apps":"Spotify"}', "", 0))
    check("its pause", len(calls(player, "Pause")), 1)
    check("an unknown command", run_action("music", "command=stop"), ("", "Unknown music command “stop”", 1))


def check_logind():
    logind = spawn("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                   system=True)
    logind.AddMethods("org.freedesktop.login1.Manager", [
        ("Suspend", "b", "", ""),
        ("Inhibit", "ssss", "h", "r, w = os.pipe()\nret = dbus.types.UnixFd(w)\nos.close(w)\nos.close(r)"),
    ], dbus_interface=MOCK)
    check("suspend", run_action("sleep", "what=mac"), ("{}", "", 0))
    check("suspend, not interactively", [[bool(a) for a in c] for c in calls(logind, "Suspend")], [[False]])
    check("keep awake", run_action("keepAwake", "minutes=1"), ("{}", "", 0))
    check("the inhibitor", [[str(a) for a in c] for c in calls(logind, "Inhibit")],
          [["sleep:idle", "Brindlet", "A macro keeps the computer awake", "block"]])


try:
    check_notifications()
    check_music()
    check_logind()
finally:
    for process in processes:
        process.terminate()
        process.wait()
if failures:
    print(f"{len(failures)} failed")
    sys.exit(1)
