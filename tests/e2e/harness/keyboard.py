#!/usr/bin/python3
"""Presses the display's real keys through the X test extension, as a user's keyboard would.

    keyboard.py down KEY        press KEY (an X key name: Return, space, Down, ...) and keep it down
    keyboard.py up KEY          release KEY
    keyboard.py press KEY       press and release KEY
    keyboard.py type KEY...     press and release each KEY in turn
    keyboard.py hold KEY MS     press KEY, keep it down MS milliseconds (the server repeats it),
                                release it
    keyboard.py count KEY MS    the same, and print how many of the server's repeats of it the
                                window that had the focus at the press received (0 where the
                                focus follows the pointer: a nested compositor's own events
                                would be taken from it). The count listens to the window
                                through the input extension, which takes the key presses from a
                                program that reads the core events there.

A key this script pressed is released when it is stopped (SIGTERM, SIGINT) before its release.
"""
import ctypes
import signal
import sys
import time

# Between a press and its release, as a user's quick keystroke.
PRESS_S = 0.03

GENERIC_EVENT = 35
XI_KEY_PRESS = 2
XI_KEY_REPEAT = 1 << 16
XI_ALL_MASTER_DEVICES = 1
POINTER_ROOT = 1  # the focus follows the pointer (no window manager); 0 is no focus

x11 = ctypes.CDLL("libX11.so.6")
xi = ctypes.CDLL("libXi.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
for name in ("XFlush", "XCloseDisplay", "XPending"):
    getattr(x11, name).argtypes = [ctypes.c_void_p]
x11.XQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_char_p] + [ctypes.POINTER(ctypes.c_int)] * 3
x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XGetEventData.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFreeEventData.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
xi.XIQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xi.XISelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class XIEventMask(ctypes.Structure):
    _fields_ = [("deviceid", ctypes.c_int), ("mask_len", ctypes.c_int), ("mask", ctypes.POINTER(ctypes.c_ubyte))]


class XGenericEventCookie(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("extension", ctypes.c_int), ("evtype", ctypes.c_int),
                ("cookie", ctypes.c_uint), ("data", ctypes.c_void_p)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xcookie", XGenericEventCookie), ("pad", ctypes.c_long * 24)]


class XIDeviceEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("extension", ctypes.c_int), ("evtype", ctypes.c_int),
                ("time", ctypes.c_ulong), ("deviceid", ctypes.c_int), ("sourceid", ctypes.c_int),
                ("detail", ctypes.c_int), ("root", ctypes.c_ulong), ("event", ctypes.c_ulong),
                ("child", ctypes.c_ulong), ("root_x", ctypes.c_double), ("root_y", ctypes.c_double),
                ("event_x", ctypes.c_double), ("event_y", ctypes.c_double), ("flags", ctypes.c_int)]


class RepeatCounter:
    """Counts the server's repeats of a key that reach the window focused now, through a
    connection of its own that also selects that window's key presses."""

    def __init__(self, display, keycode):
        self.display, self.keycode, self.repeats = display, keycode, 0
        opcode, unused = ctypes.c_int(), ctypes.c_int()
        x11.XQueryExtension(display, b"XInputExtension", ctypes.byref(opcode), ctypes.byref(unused), ctypes.byref(unused))
        self.opcode = opcode.value
        major, minor = ctypes.c_int(2), ctypes.c_int(0)
        xi.XIQueryVersion(display, ctypes.byref(major), ctypes.byref(minor))
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        x11.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
        if focus.value <= POINTER_ROOT:
            return
        bits = (ctypes.c_ubyte * 4)()
        bits[0] = 1 << XI_KEY_PRESS
        mask = XIEventMask(XI_ALL_MASTER_DEVICES, len(bits), bits)
        xi.XISelectEvents(display, focus.value, ctypes.byref(mask), 1)
        x11.XFlush(display)

    def read(self):
        event = XEvent()
        while x11.XPending(self.display):
            x11.XNextEvent(self.display, ctypes.byref(event))
            cookie = event.xcookie
            if event.type != GENERIC_EVENT or cookie.extension != self.opcode or cookie.evtype != XI_KEY_PRESS:
                continue
            if x11.XGetEventData(self.display, ctypes.byref(event.xcookie)):
                key = ctypes.cast(event.xcookie.data, ctypes.POINTER(XIDeviceEvent)).contents
                self.repeats += key.detail == self.keycode and bool(key.flags & XI_KEY_REPEAT)
                x11.XFreeEventData(self.display, ctypes.byref(event.xcookie))


def keycode_of(display, name):
    keysym = x11.XStringToKeysym(name.encode())
    keycode = x11.XKeysymToKeycode(display, keysym) if keysym else 0
    if not keycode:
        sys.exit(f"no key {name!r} on this display")
    return keycode


def main(argv):
    shapes = {"down": 3, "up": 3, "press": 3, "hold": 4, "count": 4}
    command = argv[1] if len(argv) > 1 else ""
    if len(argv) != shapes.get(command, 0) and not (command == "type" and len(argv) > 2):
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    if command == "type":
        for code in [keycode_of(display, name) for name in argv[2:]]:
            for down in (True, False):
                xtst.XTestFakeKeyEvent(display, code, down, 0)
                x11.XFlush(display)
                time.sleep(PRESS_S)
        x11.XCloseDisplay(display)
        return
    keycode = keycode_of(display, argv[2])

    def key(down):
        xtst.XTestFakeKeyEvent(display, keycode, down, 0)
        x11.XFlush(display)

    # A connection that ends right after its last request may have it dropped by a busy server:
    # each command ends by closing its connection, which waits for the server to handle them all.
    if command in ("down", "up"):
        key(command == "down")
        x11.XCloseDisplay(display)
        return
    counter = RepeatCounter(display, keycode) if command == "count" else None
    key(True)
    # Stopped before the release: the key is released all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        end = time.monotonic() + (PRESS_S if command == "press" else int(argv[3]) / 1000)
        while time.monotonic() < end:
            time.sleep(min(0.01, max(0.0, end - time.monotonic())))
            if counter:
                counter.read()
    finally:
        key(False)
    if counter:
        counter.read()
        print(counter.repeats)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main(sys.argv)
