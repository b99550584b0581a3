"""scripts/check-linux-words over a build folder made for it: the executable's and a module's
texts, 8-bit and UTF-16 as the compiler writes them, with the words it must refuse and the
desktop's words it must let through."""
import os
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-linux-words")

REFUSED = [
    "Play, pause or skip in Music or Spotify",
    "Affects Music and Spotify if they're open. It never opens them.",
    "Choose a device, or type part of a name to cover several, such as AirPods",
    "App bundle ID",
    "Bundle ID",
    "must be an app's bundle identifier, such as com.example.app",
    'tell application "Finder" to activate',
    "A distributed notification name, exactly as the app posts it",
    "'s own steps: no shell scripts, AppleScript or Shortcuts. On, you're shown each script",
    "Open System Settings",
    "Either way, a macro that reaches your keys, sign-ins or login items is refused.",
    "Login Items",
]

ALLOWED = [
    "Play, pause or skip in the media players that are open",
    "Affects every media player that's open, Spotify too. It never opens them.",
    "Choose a device, or type part of a name to cover several, such as Headphones",
    "App ID",
    'display dialog "Hello"',
    "A message name, exactly as the app posts it on the session bus",
    "'s own steps: no shell scripts or other scripts. On, you're shown each script",
    "Control Music",
    "Run AppleScript",
    "Window has no menu bar to use",
    "Either way, a macro that reaches your keys, sign-ins or what starts when you log in is refused.",
    "Open at Login",
]


def check(texts, encoding):
    """The script's result over a build whose executable (8-bit) or module (UTF-16) holds TEXTS."""
    with tempfile.TemporaryDirectory() as build:
        os.makedirs(os.path.join(build, "app"))
        executable, module = b"\0plain program\0\0", b"\0plain module\0\0"
        held = b"\0\0".join(text.encode(encoding) for text in texts)
        if encoding == "utf-8":
            executable += held
        else:
            module += held
        with open(os.path.join(build, "app", "brindlet"), "wb") as out:
            out.write(executable + b"\0")
        with open(os.path.join(build, "app", "libbrindlet-app.so"), "wb") as out:
            out.write(module + b"\0")
        return subprocess.run([SCRIPT, build], capture_output=True, text=True)


class CheckLinuxWords(unittest.TestCase):
    def test_other_systems_words_are_refused_in_either_encoding(self):
        for encoding in ("utf-8", "utf-16-le"):
            for text in REFUSED:
                with self.subTest(text=text, encoding=encoding):
                    result = check([text], encoding)
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(text, result.stdout)

    def test_the_desktops_words_pass(self):
        for encoding in ("utf-8", "utf-16-le"):
            with self.subTest(encoding=encoding):
                result = check(ALLOWED, encoding)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
