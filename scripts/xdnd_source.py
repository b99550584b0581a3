"""Drops a file onto a window of the X display as a file manager would, by the drag-and-drop
protocol's source side (XDND), for scripts/ui_walk.py: xdotool moves the pointer but can't
carry files in from another program."""
import ctypes
import time
from ctypes import POINTER, byref, c_char_p, c_int, c_long, c_ubyte, c_ulong, c_void_p

Window = Atom = Time = c_ulong
CURRENT_TIME = 0
SELECTION_REQUEST, SELECTION_NOTIFY, CLIENT_MESSAGE = 30, 31, 33
PROP_MODE_REPLACE = 0
VERSION = 5


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("window", Window), ("message_type", Atom), ("format", c_int), ("data", c_long * 5)]


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("owner", Window), ("requestor", Window), ("selection", Atom), ("target", Atom),
                ("property", Atom), ("time", Time)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("requestor", Window), ("selection", Atom), ("target", Atom), ("property", Atom),
                ("time", Time)]


class Event(ctypes.Union):
    _fields_ = [("type", c_int), ("client", ClientMessage), ("request", SelectionRequest),
                ("notify", SelectionNotify), ("pad", c_long * 24)]


x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [c_char_p]
x.XDefaultRootWindow.restype = Window
x.XDefaultRootWindow.argtypes = [c_void_p]
x.XCreateSimpleWindow.restype = Window
x.XCreateSimpleWindow.argtypes = [c_void_p, Window, c_int, c_int, c_ulong, c_ulong, c_ulong, c_ulong, c_ulong]
x.XInternAtom.restype = Atom
x.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
x.XSetSelectionOwner.argtypes = [c_void_p, Atom, Window, Time]
x.XSendEvent.argtypes = [c_void_p, Window, c_int, c_long, POINTER(Event)]
x.XChangeProperty.argtypes = [c_void_p, Window, Atom, Atom, c_int, c_int, c_void_p, c_int]
x.XPending.argtypes = [c_void_p]
x.XNextEvent.argtypes = [c_void_p, POINTER(Event)]
x.XFlush.argtypes = [c_void_p]
x.XDestroyWindow.argtypes = [c_void_p, Window]
x.XCloseDisplay.argtypes = [c_void_p]


def send_client_message(display, target, message_type, data):
    """Sends the window TARGET a client message of that type (an atom) with up to five longs."""
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.window = target
    event.client.message_type = message_type
    event.client.format = 32
    for index, value in enumerate(data):
        event.client.data[index] = value
    x.XSendEvent(display, target, 0, 0, byref(event))
    x.XFlush(display)


class Drag:
    def __init__(self, uris):
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.atom = lambda name: x.XInternAtom(self.display, name.encode(), 0)
        self.source = x.XCreateSimpleWindow(self.display, x.XDefaultRootWindow(self.display), 0, 0, 1, 1, 0, 0, 0)
        self.payload = "".join(uri + "\r\n" for uri in uris).encode()
        self.uri_list = self.atom("text/uri-list")
        self.accepted = self.finished = self.status_seen = False
        x.XSetSelectionOwner(self.display, self.atom("XdndSelection"), self.source, CURRENT_TIME)

    def send(self, target, message, data):
        send_client_message(self.display, target, self.atom(message), data)

    def answer(self, request):
        """Hands the file list to the target that asks for it (the only form offered)."""
        reply = Event()
        reply.notify.type = SELECTION_NOTIFY
        reply.notify.requestor = request.requestor
        reply.notify.selection = request.selection
        reply.notify.target = request.target
        reply.notify.time = request.time
        reply.notify.property = 0
        if request.target == self.uri_list:
            data = (c_ubyte * len(self.payload)).from_buffer_copy(self.payload)
            x.XChangeProperty(self.display, request.requestor, request.property, self.uri_list, 8,
                              PROP_MODE_REPLACE, data, len(self.payload))
            reply.notify.property = request.property
        x.XSendEvent(self.display, request.requestor, 0, 0, byref(reply))
        x.XFlush(self.display)

    def serve(self, until, seconds=5):
        """Answers the target until until() holds; False when it doesn't in time."""
        deadline = time.monotonic() + seconds
        event = Event()
        while not until():
            if time.monotonic() > deadline:
                return False
            if not x.XPending(self.display):
                time.sleep(0.02)
                continue
            x.XNextEvent(self.display, byref(event))
            if event.type == SELECTION_REQUEST:
                self.answer(event.request)
            elif event.type == CLIENT_MESSAGE and event.client.message_type == self.atom("XdndStatus"):
                self.accepted = bool(event.client.data[1] & 1)
                self.status_seen = True
            elif event.type == CLIENT_MESSAGE and event.client.message_type == self.atom("XdndFinished"):
                self.finished = True
        return True

    def drop(self, target, root_x, root_y):
        """Enters the target window, moves to the point (root coordinates) and drops there once
        the target accepts. True when it accepted the drop."""
        self.send(target, "XdndEnter", [self.source, VERSION << 24, self.uri_list, 0, 0])
        self.status_seen = False
        self.send(target, "XdndPosition",
                  [self.source, 0, (root_x << 16) | root_y, CURRENT_TIME, self.atom("XdndActionCopy")])
        if not self.serve(lambda: self.status_seen) or not self.accepted:
            self.send(target, "XdndLeave", [self.source, 0, 0, 0, 0])
            return False
        self.send(target, "XdndDrop", [self.source, 0, CURRENT_TIME, 0, 0])
        return self.serve(lambda: self.finished)

    def close(self):
        x.XDestroyWindow(self.display, self.source)
        x.XCloseDisplay(self.display)


def drop_files(uris, target, root_x, root_y):
    drag = Drag(uris)
    try:
        return drag.drop(target, root_x, root_y)
    finally:
        drag.close()
