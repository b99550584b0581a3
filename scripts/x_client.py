"""A small client of the X display for the check scripts, through the X library itself (ctypes),
standing in for other programs of a desktop. It does one thing, says "ready" on standard output
once it has, and keeps doing it until it is stopped.
  x_client.py grab KEYS        holds KEYS (such as ctrl+alt+t) as a global shortcut, as a
                               desktop's shortcut daemon does (xfsettingsd holds Ctrl+Alt+T)
  x_client.py desktop-window   shows a window of the desktop's type over the whole screen and
                               gives it the focus, as the desktop's background (xfdesktop) is"""
import ctypes
import sys
import time

X = ctypes.CDLL("libX11.so.6")
Display = ctypes.c_void_p
Window = ctypes.c_ulong
X.XOpenDisplay.restype = Display
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = Window
X.XDefaultRootWindow.argtypes = [Display]
X.XStringToKeysym.restype = ctypes.c_ulong
X.XStringToKeysym.argtypes = [ctypes.c_char_p]
X.XKeysymToKeycode.restype = ctypes.c_ubyte
X.XKeysymToKeycode.argtypes = [Display, ctypes.c_ulong]
X.XGrabKey.argtypes = [Display, ctypes.c_int, ctypes.c_uint, Window, ctypes.c_int, ctypes.c_int, ctypes.c_int]
X.XSync.argtypes = [Display, ctypes.c_int]
X.XInternAtom.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [Display, ctypes.c_char_p, ctypes.c_int]
X.XCreateSimpleWindow.restype = Window
X.XCreateSimpleWindow.argtypes = [Display, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
X.XChangeProperty.argtypes = [Display, Window, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_void_p, ctypes.c_int]
X.XStoreName.argtypes = [Display, Window, ctypes.c_char_p]
X.XMapWindow.argtypes = [Display, Window]
X.XSetInputFocus.argtypes = [Display, Window, ctypes.c_int, ctypes.c_ulong]

MODIFIERS = {"shift": 1, "ctrl": 4, "control": 4, "alt": 8, "super": 64}
ATOM, FORMAT_32, REPLACE, REVERT_TO_PARENT = 4, 32, 0, 2

refused = []
ON_ERROR = ctypes.CFUNCTYPE(ctypes.c_int, Display, ctypes.c_void_p)(lambda display, error: refused.append(1) or 0)


def grab(display, keys):
    *held, key = keys.lower().split("+")
    mask = 0
    for name in held:
        mask |= MODIFIERS[name]
    code = X.XKeysymToKeycode(display, X.XStringToKeysym(key.encode()))
    # GrabModeAsync for the pointer and the keyboard; the events go to the root.
    X.XGrabKey(display, code, mask, X.XDefaultRootWindow(display), 1, 1, 1)


def desktop_window(display):
    root = X.XDefaultRootWindow(display)
    window = X.XCreateSimpleWindow(display, root, 0, 0, 1280, 1024, 0, 0, 0)
    X.XStoreName(display, window, b"Desktop")
    types = (ctypes.c_ulong * 1)(X.XInternAtom(display, b"_NET_WM_WINDOW_TYPE_DESKTOP", 0))
    X.XChangeProperty(display, window, X.XInternAtom(display, b"_NET_WM_WINDOW_TYPE", 0), ATOM, FORMAT_32,
                      REPLACE, ctypes.cast(types, ctypes.c_void_p), 1)
    X.XMapWindow(display, window)
    X.XSync(display, 0)
    time.sleep(0.3)  # mapped before it is focused
    X.XSetInputFocus(display, window, REVERT_TO_PARENT, 0)


def main():
    X.XSetErrorHandler(ON_ERROR)
    display = X.XOpenDisplay(None)
    if not display:
        sys.exit("x_client.py: no display")
    if sys.argv[1:2] == ["grab"] and len(sys.argv) == 3:
        grab(display, sys.argv[2])
    elif sys.argv[1:] == ["desktop-window"]:
        desktop_window(display)
    else:
        sys.exit(__doc__)
    X.XSync(display, 0)
    if refused:
        sys.exit("x_client.py: the display refused it")
    print("ready", flush=True)
    while True:
        time.sleep(60)


if __name__ == "__main__":
    main()
