"""Drives `brindlet watch` against python-dbusmock stand-ins and checks the lines it prints.

Called by scripts/check-watch inside a private session bus, with DBUS_SYSTEM_BUS_ADDRESS
pointing at a private system bus."""
import queue
import subprocess
import sys
import threading
import time

import dbus
import dbusmock

PROGRAM, SCRATCH = sys.argv[1], sys.argv[2]
MOCK = dbusmock.MOCK_IFACE
# What every watch prints first: no camera, no recording, the private sound server's null sink.
MEDIA_LINE = "camera in use: false, microphone in use: false, sound output: Null Output"
failures = []


def fail(text):
    print("check-watch: " + text, file=sys.stderr, flush=True)
    failures.append(text)

processes = []


def spawn(template, system=True, parameters=None):
    process, obj = dbusmock.DBusTestCase.spawn_server_template(
        template, parameters or {}, stdout=subprocess.DEVNULL, system_bus=system)
    processes.append(process)
    return process, obj


def system_object(name, path):
    return dbus.SystemBus().get_object(name, path)


class Watch:
    """One run of `brindlet watch`, its lines read as they come."""

    def __init__(self, *words, env=None):
        self.process = subprocess.Popen([PROGRAM, "watch", *words], stdout=subprocess.PIPE,
                                        text=True, env=env)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def expect(self, line, timeout=5.0):
        try:
            got = self.lines.get(timeout=timeout)
        except queue.Empty:
            got = "nothing"
        if got != line:
            fail(f"expected {line!r}, got {got!r}")

    def finish(self):
        self.process.wait(timeout=60)
        while (line := self.lines.get(timeout=5)) is not None:
            fail(f"unexpected line {line!r}")
        if self.process.returncode != 0:
            fail(f"watch ended with status {self.process.returncode}")

    def stop(self):
        self.process.terminate()
        self.process.wait()


def check_system_services():
    upower, _ = spawn("upower")
    logind, _ = spawn("logind")
    nm, _ = spawn("networkmanager")
    power = system_object("org.freedesktop.UPower", "/org/freedesktop/UPower")
    power.SetupDisplayDevice(2, 2, 56.0, 40.0, 80.0, 2.5, 3600, 0, True, "battery", 1,
                             dbus_interface=MOCK)
    display = system_object("org.freedesktop.UPower",
                            "/org/freedesktop/UPower/devices/DisplayDevice")
    login = system_object("org.freedesktop.login1", "/org/freedesktop/login1")
    session_path = login.AddSession("c1", "seat0", 1000, "anna", True, dbus_interface=MOCK)
    session = system_object("org.freedesktop.login1", session_path)
    manager = system_object("org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager")
    wifi = manager.AddWiFiDevice("mock_WiFi", "wlan0", 100, dbus_interface=MOCK)
    ap_a = manager.AddAccessPoint(wifi, "AP_A", "A", "00:11:22:33:44:55", 2, 2412, 54000, 80, 0,
                                  dbus_interface=MOCK)
    ap_b = manager.AddAccessPoint(wifi, "AP_B", "B", "00:11:22:33:44:66", 2, 2437, 54000, 70, 0,
                                  dbus_interface=MOCK)
    wireless = "org.freedesktop.NetworkManager.Device.Wireless"
    system_object("org.freedesktop.NetworkManager", wifi).AddProperty(
        wireless, "ActiveAccessPoint", dbus.ObjectPath(ap_a), dbus_interface=MOCK)

    processes.append(dbusmock.DBusTestCase.spawn_server(
        "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", stdout=subprocess.DEVNULL))
    portal = dbus.SessionBus().get_object("org.freedesktop.portal.Desktop",
                                          "/org/freedesktop/portal/desktop")

    processes.append(dbusmock.DBusTestCase.spawn_server(
        "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
        "org.freedesktop.systemd1.Manager", stdout=subprocess.DEVNULL))
    user_manager = dbus.SessionBus().get_object("org.freedesktop.systemd1",
                                                "/org/freedesktop/systemd1")
    user_manager.AddMethod("org.freedesktop.systemd1.Manager", "Subscribe", "", "", "",
                           dbus_interface=MOCK)
    import os
    applications = os.path.join(os.environ["XDG_DATA_HOME"], "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, "org.example.Editor.desktop"), "w") as entry:
        entry.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n")

    env = dict(os.environ, XDG_SESSION_ID="c1")
    watch = Watch("12", env=env)
    watch.expect(MEDIA_LINE)
    time.sleep(1.0)  # the baselines are read

    power.UpdateProperties("org.freedesktop.UPower", {"OnBattery": True}, dbus_interface=MOCK)
    watch.expect('power {"batteryLevel":56,"event":"unplugged"}')

    display.UpdateProperties("org.freedesktop.UPower.Device", {"Percentage": 57.0},
                             dbus_interface=MOCK)
    power.UpdateProperties("org.freedesktop.UPower", {"OnBattery": False}, dbus_interface=MOCK)
    watch.expect('battery {"level":57,"previousLevel":56}')
    watch.expect('power {"batteryLevel":57,"event":"pluggedIn"}')

    login.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b", [True],
                     dbus_interface=MOCK)
    watch.expect('system {"event":"sleep"}')
    login.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b", [False],
                     dbus_interface=MOCK)
    watch.expect('system {"event":"wake"}')

    session.SetLockedHint(True, dbus_interface="org.freedesktop.login1.Session")
    watch.expect('system {"event":"screenLocked"}')

    manager.SetProperty(wifi, wireless, "ActiveAccessPoint", dbus.ObjectPath(ap_b),
                        dbus_interface=MOCK)
    watch.expect('wifi {"event":"disconnected","previousSSID":"A","ssid":""}')
    watch.expect('wifi {"event":"connected","previousSSID":"A","ssid":"B"}')

    portal.EmitSignal("org.freedesktop.portal.Settings", "SettingChanged", "ssv",
                      ["org.freedesktop.appearance", "color-scheme",
                       dbus.UInt32(1, variant_level=1)], dbus_interface=MOCK)
    watch.expect('appearance {"event":"dark"}')

    for member, unit in (("UnitNew", "app-gnome-org.example.Editor-4242.scope"),
                         ("UnitNew", "session-2.scope"),
                         ("UnitRemoved", "app-gnome-org.example.Editor-4242.scope")):
        user_manager.EmitSignal("org.freedesktop.systemd1.Manager", member, "so",
                                [unit, dbus.ObjectPath("/org/freedesktop/systemd1/unit/x")],
                                dbus_interface=MOCK)
    watch.expect('app {"appName":"Editor","bundleID":"org.example.Editor","event":"launched"}')
    watch.expect('app {"appName":"Editor","bundleID":"org.example.Editor","event":"quit"}')

    watch.stop()

    # The Wi-Fi names a setting offers: the network in use (B) and the saved ones, once each.
    for name, ssid in (("saved_b", "B"), ("saved_a", "A")):
        manager.AddWiFiConnection(wifi, name, ssid, "", dbus_interface=MOCK)
    described = subprocess.run([PROGRAM, "describe", "trigger:wifi"], capture_output=True,
                               text=True).stdout
    if 'On this computer now: "A", "B".' not in described:
        fail(f"describe trigger:wifi names no A and B: {described!r}")


def check_files():
    import os
    folder = os.path.join(SCRATCH, "watched")
    os.makedirs(os.path.join(folder, "sub"))
    watch = Watch("4", "path=" + folder)
    watch.expect(MEDIA_LINE)
    time.sleep(0.5)
    with open(os.path.join(folder, "sub", "new.txt"), "w") as f:
        f.write("x")
    # Its arrival and the write that made it are one change; a write a second later is another.
    watch.expect('file {"depth":1,"event":"added","folder":"%s/sub","name":"new.txt",'
                 '"path":"%s/sub/new.txt","watched":"%s"}' % (folder, folder, folder))
    time.sleep(1.1)
    with open(os.path.join(folder, "sub", "new.txt"), "a") as f:
        f.write("y")
    watch.expect('file {"depth":1,"event":"changed","folder":"%s/sub","name":"new.txt",'
                 '"path":"%s/sub/new.txt","watched":"%s"}' % (folder, folder, folder))
    with open(os.path.join(folder, ".hidden"), "w") as f:
        f.write("x")
    os.remove(os.path.join(folder, "sub", "new.txt"))
    watch.expect('file {"depth":1,"event":"removed","folder":"%s/sub","name":"new.txt",'
                 '"path":"%s/sub/new.txt","watched":"%s"}' % (folder, folder, folder))
    watch.finish()


def start_display(first_number):
    """An Xvfb display without a window manager, numbered from first_number on; the
    environment that names it."""
    import os
    display = ":%d" % (first_number + os.getpid() % 100)
    # -noreset: the server would start over whenever its last client leaves, refusing
    # connections meanwhile.
    processes.append(subprocess.Popen(["Xvfb", display, "-noreset", "-screen", "0",
                                       "800x600x24"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    env = dict(os.environ, DISPLAY=display)
    for _ in range(50):
        if subprocess.run(["xdotool", "getmouselocation"], env=env,
                          capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    return env


def check_windows():
    """Windows made on an Xvfb display without a window manager; the test moves
    _NET_ACTIVE_WINDOW itself, as a window manager would."""
    env = start_display(90)
    processes.append(dbusmock.DBusTestCase.spawn_server(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", stdout=subprocess.DEVNULL))
    dbus.SessionBus().get_object("org.a11y.Bus", "/org/a11y/bus").AddProperty(
        "org.a11y.Status", "IsEnabled", True, dbus_interface=MOCK)

    def run(*command):
        return subprocess.run(command, env=env, capture_output=True, text=True).stdout.strip()

    def window_named(name):
        for _ in range(50):
            found = run("xdotool", "search", "--name", name)
            if found:
                return found.splitlines()[0]
            time.sleep(0.1)
        fail(f"no window named {name!r}")
        return "0"

    def make_active(window):
        run("xprop", "-root", "-f", "_NET_ACTIVE_WINDOW", "32x", "-set", "_NET_ACTIVE_WINDOW",
            window)

    processes.append(subprocess.Popen(["xmessage", "-title", "First", "hello"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    processes.append(subprocess.Popen(["xev"], env=env, stdout=subprocess.DEVNULL))
    first = window_named("First")
    tester = window_named("Event Tester")
    run("xdotool", "set_window", "--classname", "tester", "--class", "Tester", tester)
    make_active(first)

    watch = Watch("8", "window", env=env)
    watch.expect(MEDIA_LINE)
    time.sleep(1.5)  # the first tick only takes the baseline
    run("xdotool", "set_window", "--name", "Renamed", first)
    watch.expect('window {"appName":"Xmessage","bundleID":"","title":"Renamed"}')
    make_active(tester)
    watch.expect('app {"appName":"Xmessage","bundleID":"","event":"deactivated"}')
    watch.expect('app {"appName":"Tester","bundleID":"","event":"activated"}')
    watch.expect('window {"appName":"Tester","bundleID":"","title":"Event Tester"}')
    # Without _NET_ACTIVE_WINDOW the window holding the input focus is the one in front.
    run("xdotool", "windowfocus", "--sync", tester)
    run("xprop", "-root", "-remove", "_NET_ACTIVE_WINDOW")
    time.sleep(1.5)
    run("xdotool", "windowfocus", "--sync", first)
    watch.expect('app {"appName":"Tester","bundleID":"","event":"deactivated"}')
    watch.expect('app {"appName":"Xmessage","bundleID":"","event":"activated"}')
    watch.expect('window {"appName":"Xmessage","bundleID":"","title":"Renamed"}')
    watch.finish()


def check_keyboard():
    """Typed abbreviations through `brindlet watch`, and the keyboard layer's own tests (hotkeys,
    key presses, the erase), on an Xvfb display of their own without a window manager."""
    import os
    env = start_display(190)

    def xdotool(*words):
        subprocess.run(["xdotool", *words], env=env, check=True)

    watch = Watch("typed=;sig", "typed=sig", "3", env=env)
    watch.expect(MEDIA_LINE)
    time.sleep(0.5)  # listening
    xdotool("type", ";sig")
    watch.expect('typedText {"abbreviation":";sig"}')
    watch.finish()

    watch = Watch("typed=sig", "typed=Sig", "6", env=env)
    watch.expect(MEDIA_LINE)
    time.sleep(0.5)
    xdotool("type", "sigsig")
    for ends_with in (["key", "Left"], ["click", "1"], ["key", "ctrl+v"]):
        xdotool("key", "Return")
        xdotool("type", "s")
        xdotool(*ends_with)
        xdotool("type", "ig")
    xdotool("key", "Return")
    xdotool("type", "Sig")
    xdotool("type", "s")
    xdotool("key", "shift")
    xdotool("type", "ig")
    for abbreviation in ("sig", "sig", "Sig", "sig"):
        watch.expect('typedText {"abbreviation":"%s"}' % abbreviation)
    watch.finish()

    tests = os.path.join(os.path.dirname(os.path.dirname(PROGRAM)), "tests",
                         "brindlet-system-tests")
    run = subprocess.run([tests, "--gtest_filter=OnADisplay.*"],
                         env=dict(os.environ, BRINDLET_TEST_DISPLAY=env["DISPLAY"]),
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0 or "[  SKIPPED ]" in run.stdout:
        fail("the keyboard's tests on the display:\n" + run.stdout[-3000:])


def check_drives():
    import os
    if os.geteuid() != 0:
        print("check-watch: not root, so the drive check is skipped")
        return
    script = ('mount --make-rprivate / && (%s watch 3 & sleep 1; mkdir -p /mnt/Backup; '
              'mount -t tmpfs tmpfs /mnt/Backup; sleep 0.3; umount /mnt/Backup; '
              'rmdir /mnt/Backup; wait)' % PROGRAM)
    out = subprocess.run(["unshare", "-m", "sh", "-c", script], capture_output=True, text=True,
                         timeout=60).stdout.splitlines()
    want = ['volume {"event":"connected","name":"Backup","path":"/mnt/Backup"}',
            'volume {"event":"ejected","name":"Backup","path":"/mnt/Backup"}']
    if out[1:] != want:
        fail(f"drives: expected {want}, got {out[1:]}")


def check_sound():
    """Recording from the default input, then a second output made the default."""
    watch = Watch("10", "media", "sound")
    watch.expect(MEDIA_LINE)
    time.sleep(1.0)  # the baselines are read
    recorder = subprocess.Popen(["parecord", "--raw"], stdout=subprocess.DEVNULL)
    processes.append(recorder)
    watch.expect('media {"device":"microphone","event":"started"}')
    recorder.terminate()
    recorder.wait()
    watch.expect('media {"device":"microphone","event":"stopped"}')
    module = subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=second",
                             "sink_properties=device.description=Second"],
                            capture_output=True, text=True).stdout.strip()
    subprocess.run(["pactl", "set-default-sink", "second"])
    watch.expect('audioOutput {"device":"Second","previous":"Null Output"}')
    watch.finish()
    subprocess.run(["pactl", "unload-module", module])


def check_screenshots():
    import os
    import shutil
    pictures = os.path.join(os.environ["HOME"], "Pictures")
    os.makedirs(pictures)
    watch = Watch("3", "screenshots")
    watch.expect(MEDIA_LINE)
    time.sleep(0.5)
    name = "Screenshot from 2026-03-09 08-58-59.png"
    path = os.path.join(pictures, name)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
    watch.expect('screenshot {"folder":"%s","kind":"","name":"%s","path":"%s"}'
                 % (pictures, name, path))
    os.rename(path, os.path.join(pictures, "Screenshot from 2026-03-09 renamed.png"))
    # A copy of an old screenshot, dated yesterday, moved in.
    old = os.path.join(SCRATCH, "Screenshot from yesterday.png")
    with open(old, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
    yesterday = time.time() - 24 * 3600
    os.utime(old, (yesterday, yesterday))
    shutil.move(old, os.path.join(pictures, "Screenshot from yesterday.png"))
    watch.finish()


def check_places():
    """A stand-in for GeoClue on the system bus: one client whose LocationUpdated signal the
    check sends, with location objects made as it goes."""
    geoclue = "org.freedesktop.GeoClue2"
    processes.append(dbusmock.DBusTestCase.spawn_server(
        geoclue, "/org/freedesktop/GeoClue2/Manager", geoclue + ".Manager", system_bus=True,
        stdout=subprocess.DEVNULL))
    manager = system_object(geoclue, "/org/freedesktop/GeoClue2/Manager")
    manager.AddProperty(geoclue + ".Manager", "AvailableAccuracyLevel", dbus.UInt32(8),
                        dbus_interface=MOCK)
    client_path = "/org/freedesktop/GeoClue2/Client/1"
    manager.AddMethod(geoclue + ".Manager", "CreateClient", "", "o",
                      "ret = dbus.ObjectPath('%s')" % client_path, dbus_interface=MOCK)
    manager.AddMethod(geoclue + ".Manager", "DeleteClient", "o", "", "", dbus_interface=MOCK)
    manager.AddObject(client_path, geoclue + ".Client",
                      {"DesktopId": "", "DistanceThreshold": dbus.UInt32(0),
                       "RequestedAccuracyLevel": dbus.UInt32(0),
                       "Location": dbus.ObjectPath("/"), "Active": False},
                      [("Start", "", "", ""), ("Stop", "", "", "")], dbus_interface=MOCK)
    client = system_object(geoclue, client_path)

    watch = Watch("6", "place=52.37,4.89,100")
    watch.expect(MEDIA_LINE)
    for _ in range(50):
        if any(call[1] == "Start" for call in client.GetCalls(dbus_interface=MOCK)):
            break
        time.sleep(0.1)
    else:
        fail("the place watcher started no GeoClue client")
    settings = client.GetAll(geoclue + ".Client", dbus_interface=dbus.PROPERTIES_IFACE)
    if (settings["DesktopId"], settings["DistanceThreshold"],
            settings["RequestedAccuracyLevel"]) != ("org.brindlet.Brindlet", 40, 6):
        fail("the GeoClue client was set up as %r" % dict(settings))

    previous = "/"
    for number, metres in enumerate((80, 131, 99), start=1):
        path = "/org/freedesktop/GeoClue2/Location/%d" % number
        # 1 m north is 1/111194.93 degrees of latitude on an Earth 12742 km across.
        manager.AddObject(path, geoclue + ".Location",
                          {"Latitude": 52.37 + metres / 111194.92664455873, "Longitude": 4.89,
                           "Accuracy": 10.0, "Altitude": 0.0, "Speed": -1.0, "Heading": -1.0,
                           "Description": ""}, [], dbus_interface=MOCK)
        client.EmitSignal(geoclue + ".Client", "LocationUpdated", "oo",
                          [dbus.ObjectPath(previous), dbus.ObjectPath(path)], dbus_interface=MOCK)
        previous = path
        time.sleep(0.5)
    watch.expect('location {"distance":131,"event":"left","place":"52.37000,4.89000,100"}')
    watch.expect('location {"distance":99,"event":"arrived","place":"52.37000,4.89000,100"}')
    watch.finish()


try:
    check_system_services()
    check_screenshots()
    check_places()
    check_files()
    check_windows()
    check_sound()
    check_keyboard()
    check_drives()
finally:
    for process in processes:
        process.terminate()
        process.wait()
if failures:
    print("check-watch: FAILED")
    for failure in failures:
        print("  " + failure)
    sys.exit(1)
print("check-watch: every line as expected")
