#!/usr/bin/python3
"""Presses the display's real keys through the X test extension, as a user's keyboard would.

    keyboard.py down KEY        press KEY (an X key name: Return, space, Down, ...) and keep it down
    keyboard.py up KEY          release KEY
    keyboard.py press KEY       press and release KEY
    keyboard.py hold KEY MS     press KEY, keep it down MS milliseconds (the server repeats it), release it
"""
import ctypes
import sys
import time

# Between a press and its release, as a user's quick keystroke.
PRESS_S = 0.03

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def main(argv):
    shapes = {"down": 3, "up": 3, "press": 3, "hold": 4}
    if len(argv) != shapes.get(argv[1] if len(argv) > 1 else "", 0):
        sys.exit(__doc__)
    command, name = argv[1], argv[2]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    keysym = x11.XStringToKeysym(name.encode())
    keycode = x11.XKeysymToKeycode(display, keysym) if keysym else 0
    if not keycode:
        sys.exit(f"no key {name!r} on this display")

    def key(down):
        xtst.XTestFakeKeyEvent(display, keycode, down, 0)
        x11.XFlush(display)

    if command in ("down", "press", "hold"):
        key(True)
    if command == "press":
        time.sleep(PRESS_S)
    elif command == "hold":
        time.sleep(int(argv[3]) / 1000)
    if command in ("up", "press", "hold"):
        key(False)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main(sys.argv)
