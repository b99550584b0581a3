"""scripts/install-desktop-entry over a build folder made for it: it tells a running KDE on the
session bus that icons changed, and installs just the same where no session bus is."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "install-desktop-entry")
ICON = "share/icons/hicolor/scalable/apps/org.brindlet.Brindlet.svg"


class InstallDesktopEntry(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        build = os.path.join(self.root, "build")
        os.makedirs(os.path.join(build, "app"))
        os.makedirs(os.path.dirname(os.path.join(build, ICON)))
        with open(os.path.join(build, ICON), "w") as icon:
            icon.write("<svg xmlns='http://www.w3.org/2000/svg'/>\n")
        self.build = build
        self.env = {"PATH": os.environ["PATH"], "HOME": os.path.join(self.root, "home"),
                    "XDG_DATA_HOME": os.path.join(self.root, "data"),
                    "XDG_RUNTIME_DIR": os.path.join(self.root, "run")}

    def installed(self):
        return os.path.isfile(os.path.join(self.env["XDG_DATA_HOME"], "icons/hicolor/scalable/apps/org.brindlet.Brindlet.svg"))

    def test_a_running_kde_hears_that_icons_changed(self):
        # A listener on a bus of the test's own, then the install on the same bus.
        listen_then_install = (
            'dbus-monitor --session "type=signal,interface=org.kde.KIconLoader" > "$0" & monitor=$!; '
            'for _ in $(seq 50); do grep -q NameAcquired "$0" 2>/dev/null && break; sleep 0.1; done; '
            'sleep 0.3; "$1" "$2"; status=$?; sleep 0.5; kill $monitor; exit $status')
        heard = os.path.join(self.root, "heard")
        result = subprocess.run(["dbus-run-session", "--", "sh", "-c", listen_then_install, heard, SCRIPT, self.build],
                                env=self.env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(heard) as monitored:
            said = monitored.read()
        self.assertIn("member=iconChanged", said)
        self.assertIn("int32 0", said)
        self.assertTrue(self.installed())

    def test_without_a_session_bus_it_installs_all_the_same(self):
        result = subprocess.run([SCRIPT, self.build], env=self.env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(self.installed())
        self.assertEqual(result.stderr, "")


if __name__ == "__main__":
    unittest.main()
