#!/usr/bin/python3
"""Prints the text of the display's primary selection: the text selected last in any window (a
field's whole text after Ctrl+A). Prints nothing when no window holds it.

    selection.py
"""
import ctypes
import sys
import time

# How long the window holding the selection may take to answer.
ANSWER_S = 10
SELECTION_NOTIFY = 31
ANY_PROPERTY_TYPE = 0
CURRENT_TIME = 0
NONE = 0

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_char_p),
]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class SelectionEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
        ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong),
    ]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("selection", SelectionEvent), ("pad", ctypes.c_long * 24)]


def answer(display, window):
    event = Event()
    end = time.monotonic() + ANSWER_S
    while time.monotonic() < end:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type == SELECTION_NOTIFY and event.selection.requestor == window:
                return event.selection
        time.sleep(0.01)
    sys.exit("no answer from the window holding the primary selection")


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    primary = x11.XInternAtom(display, b"PRIMARY", 0)
    if x11.XGetSelectionOwner(display, primary) != NONE:
        window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
        text = x11.XInternAtom(display, b"UTF8_STRING", 0)
        where = x11.XInternAtom(display, b"ZUMI_PRIMARY", 0)
        x11.XConvertSelection(display, primary, text, where, window, CURRENT_TIME)
        if answer(display, window).property != NONE:
            kind, size, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
            value = ctypes.c_char_p()
            x11.XGetWindowProperty(display, window, where, 0, 1 << 20, 1, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                                   ctypes.byref(size), ctypes.byref(count), ctypes.byref(after), ctypes.byref(value))
            if value:
                sys.stdout.write(ctypes.string_at(value, count.value).decode())
                x11.XFree(value)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main(sys.argv)
