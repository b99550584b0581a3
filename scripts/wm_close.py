"""Asks a window of the X display to close as a window manager's close button does (the
WM_DELETE_WINDOW protocol), for scripts/ui_walk.py: the walk-through runs without a window
manager."""
from xdnd_source import CURRENT_TIME, send_client_message, x


def close_window(window):
    """True once the request is sent to the X window WINDOW."""
    display = x.XOpenDisplay(None)
    if not display:
        return False
    try:
        protocols = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
        delete = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        send_client_message(display, window, protocols, [delete, CURRENT_TIME])
        return True
    finally:
        x.XCloseDisplay(display)
