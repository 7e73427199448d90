#!/usr/bin/python3
"""Asks the display's window manager for the active window, as a task bar does.

    window_manager.py active       print the id of the active window (_NET_ACTIVE_WINDOW), 0 for none
    window_manager.py activate ID  ask the window manager to activate window ID, restoring it when
                                   minimised (a _NET_ACTIVE_WINDOW request from a task bar)
"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

CLIENT_MESSAGE = 33
XA_WINDOW = 33
SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)
SOURCE_PAGER = 2  # the request comes from a task bar or pager, which the window manager obeys


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]


def active_window(display, root, atom):
    kind, size, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    value = ctypes.POINTER(ctypes.c_ulong)()
    x11.XGetWindowProperty(display, root, atom, 0, 1, 0, XA_WINDOW, ctypes.byref(kind), ctypes.byref(size),
                           ctypes.byref(count), ctypes.byref(after), ctypes.byref(value))
    window = value[0] if count.value == 1 else 0
    if value:
        x11.XFree(value)
    return window


def main(argv):
    if not (argv[1:2] == ["active"] and len(argv) == 2 or argv[1:2] == ["activate"] and len(argv) == 3):
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    root = x11.XDefaultRootWindow(display)
    atom = x11.XInternAtom(display, b"_NET_ACTIVE_WINDOW", 0)
    if argv[1] == "active":
        print(active_window(display, root, atom))
    else:
        event = Event()
        event.message.type = CLIENT_MESSAGE
        event.message.send_event = 1
        event.message.window = int(argv[2])
        event.message.message_type = atom
        event.message.format = 32
        event.message.data[0] = SOURCE_PAGER
        x11.XSendEvent(display, root, 0, SUBSTRUCTURE_NOTIFY_AND_REDIRECT, ctypes.byref(event))
        x11.XFlush(display)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main(sys.argv)
