"""Runs `brindlet run-action` against stand-ins of the desktop's services; see check-system-actions."""
import os
import subprocess
import sys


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


# The clipboard on the private X server.
expect("copy", run("setClipboard", "text=héllo there"), ("{}", "", 0))
expect("paste", run("getClipboard"), ('{"text":"héllo there"}', "", 0))
expect("copy nothing", run("setClipboard", "text="), ("{}", "", 0))
expect("paste nothing", run("getClipboard"), ('{"text":""}', "", 0))
# The program that holds the picture stays behind: it must not hold this script's output open.
image = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png", "-i"], stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
