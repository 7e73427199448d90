#!/usr/bin/python3
"""Moves the display's real pointer through the X test extension, as a user's mouse would.

    pointer.py drag X Y DX DY   press the left button at (X, Y), move by (DX, DY) in steps,
                                then release it
    pointer.py click X Y        press and release the left button at (X, Y)
    pointer.py double X Y MS    click twice at (X, Y), the second click MS milliseconds after
                                the first one's release: a double click
    pointer.py move X Y         move to (X, Y) and leave it there
"""
import ctypes
import sys
import time

STEPS = 20
STEP_PAUSE_S = 0.03

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def main(argv):
    if argv[1:2] == ["drag"] and len(argv) == 6:
        x, y, dx, dy = (int(value) for value in argv[2:])
        steps = STEPS
    elif argv[1:2] == ["click"] and len(argv) == 4:
        x, y = (int(value) for value in argv[2:])
        dx, dy, steps = 0, 0, 0
    elif argv[1:2] == ["double"] and len(argv) == 5:
        x, y, gap_ms = (int(value) for value in argv[2:])
        dx, dy, steps = 0, 0, 0
    elif argv[1:2] == ["move"] and len(argv) == 4:
        x, y = (int(value) for value in argv[2:])
    else:
        sys.exit("usage: pointer.py drag X Y DX DY | click X Y | double X Y MS | move X Y")
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")

    def send(event):
        event()
        x11.XFlush(display)
        time.sleep(STEP_PAUSE_S)

    send(lambda: xtst.XTestFakeMotionEvent(display, -1, x, y, 0))
    if argv[1] == "move":
        x11.XCloseDisplay(display)
        return
    send(lambda: xtst.XTestFakeButtonEvent(display, 1, True, 0))
    for step in range(1, steps + 1):
        send(lambda: xtst.XTestFakeMotionEvent(display, -1, x + dx * step // steps, y + dy * step // steps, 0))
    send(lambda: xtst.XTestFakeButtonEvent(display, 1, False, 0))
    if argv[1] == "double":
        # The X server stamps each event as it comes: the second press comes the gap after the release.
        time.sleep(max(0, gap_ms / 1000 - STEP_PAUSE_S))
        xtst.XTestFakeButtonEvent(display, 1, True, 0)
        x11.XFlush(display)
        send(lambda: xtst.XTestFakeButtonEvent(display, 1, False, 0))
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main(sys.argv)
