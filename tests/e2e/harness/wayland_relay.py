#!/usr/bin/python3
"""Passes Wayland connections between programs and a compositor, and on demand orders one key's
release and one popup's grab request as a quick keystroke may order them.

    wayland_relay.py LISTEN COMPOSITOR

LISTEN is the socket the programs connect to, COMPOSITOR the compositor's. Each line "refuse KEY"
on standard input (KEY a key's Linux code: 28 for Enter) arms the relay (it answers "armed") for
the next press of that key the compositor sends while none is being ordered. After that press:
- the key's release, and the keyboard's events after it, wait until a line "keys" comes (the
  program asks for the popup's grab with the press's serial, and gets no key while the test
  looks at what its popup does);
- the grab request, and the program's requests after it, wait until the compositor has sent the
  key's release.
The compositor thus gets the grab, asked for with the press's serial, after it sent the release,
as when the release reaches it before the request of a program busy opening the popup. The
programs' keyboards do not repeat (the relay tells them a rate of 0): a key whose release waits
would otherwise repeat.

The relay writes a line on standard output for each popup's grab request passed on ("grab"), each
popup destroyed by its program ("destroyed"), and once the compositor's answer to an ordered grab
(the popup's popup_done) has gone to the program ("dismissed").
"""
import os
import select
import socket
import struct
import sys

# Message codes of the interfaces followed (wayland.xml, xdg-shell.xml).
DISPLAY_ID = 1
DISPLAY_GET_REGISTRY = 1
DISPLAY_DELETE_ID = 1  # event
REGISTRY_BIND = 0
SEAT_GET_KEYBOARD = 1
KEYBOARD_KEY = 3  # event: serial, time, key, state
KEYBOARD_REPEAT_INFO = 5  # event: rate, delay
WM_BASE_GET_XDG_SURFACE = 2
XDG_SURFACE_GET_POPUP = 2
POPUP_DESTROY = 0
POPUP_GRAB = 1
POPUP_DONE = 1  # event

MAX_FDS = 28  # the most descriptors libwayland sends at once


class Half:
    """One direction of a connection: whole messages passed on, those `held` chooses kept back."""

    def __init__(self, source, sink):
        self.source, self.sink = source, sink
        self.parsed = b""  # bytes not yet a whole message
        self.fds = []  # descriptors read, to go with the next whole message
        self.kept = []  # (bytes, descriptors) kept back, in order
        self.held = None  # None, or a function of a message's interface: whether it waits

    def read(self):
        """The next whole messages, each as (bytes, descriptors, object, opcode, arguments); None
        once the source has closed."""
        data, ancillary, _, _ = self.source.recvmsg(65536, socket.CMSG_SPACE(MAX_FDS * 4))
        if not data:
            return None
        for level, kind, payload in ancillary:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                self.fds += struct.unpack(f"{len(payload) // 4}i", payload[: len(payload) // 4 * 4])
        self.parsed += data
        messages = []
        while len(self.parsed) >= 8:
            obj, word = struct.unpack("<II", self.parsed[:8])
            size = word >> 16
            if len(self.parsed) < size:
                break
            message, self.parsed = self.parsed[:size], self.parsed[size:]
            messages.append((message, self.fds, obj, word & 0xFFFF, message[8:]))
            self.fds = []
        return messages

    def pass_on(self, message, fds, interface):
        if self.held and self.held(interface):
            self.kept.append((message, fds))
            return
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack(f"{len(fds)}i", *fds))] if fds else []
        sent = self.sink.sendmsg([message], ancillary)
        self.sink.sendall(message[sent:])
        for fd in fds:
            os.close(fd)

    def hold(self, held):
        """Keeps back from now on the messages to objects of the interfaces `held` chooses; with
        None, passes on those kept back."""
        self.held = held
        if held is None:
            kept, self.kept = self.kept, []
            for message, fds in kept:
                self.pass_on(message, fds, None)


def words(args, count):
    return struct.unpack(f"<{count}I", args[: 4 * count])


def string_at(args, offset):
    """The string starting at `offset` of `args` and the offset after it."""
    (length,) = struct.unpack("<I", args[offset : offset + 4])
    text = args[offset + 4 : offset + 4 + length - 1].decode()
    return text, offset + 4 + (length + 3) // 4 * 4


class Connection:
    """A program's connection and the relay's own to the compositor, with the objects followed."""

    def __init__(self, program, compositor, relay):
        self.relay = relay
        self.requests = Half(program, compositor)
        self.events = Half(compositor, program)
        self.kinds = {DISPLAY_ID: "wl_display"}  # object id -> interface, for those followed

    def on_request(self, obj, opcode, args):
        kind = self.kinds.get(obj)
        if kind == "wl_display" and opcode == DISPLAY_GET_REGISTRY:
            self.kinds[words(args, 1)[0]] = "wl_registry"
        elif kind == "wl_registry" and opcode == REGISTRY_BIND:
            interface, after = string_at(args, 4)
            new_id = struct.unpack("<I", args[after + 4 : after + 8])[0]
            if interface in ("wl_seat", "xdg_wm_base"):
                self.kinds[new_id] = interface
        elif kind == "wl_seat" and opcode == SEAT_GET_KEYBOARD:
            self.kinds[words(args, 1)[0]] = "wl_keyboard"
        elif kind == "xdg_wm_base" and opcode == WM_BASE_GET_XDG_SURFACE:
            self.kinds[words(args, 1)[0]] = "xdg_surface"
        elif kind == "xdg_surface" and opcode == XDG_SURFACE_GET_POPUP:
            self.kinds[words(args, 1)[0]] = "xdg_popup"
        elif kind == "xdg_popup" and opcode == POPUP_GRAB:
            self.relay.on_grab(self)
        elif kind == "xdg_popup" and opcode == POPUP_DESTROY:
            print("destroyed", flush=True)

    def on_event(self, obj, opcode, args):
        """Returns the message to pass on in place of this one, if another."""
        kind = self.kinds.get(obj)
        if kind == "wl_keyboard" and opcode == KEYBOARD_REPEAT_INFO:
            _, delay = struct.unpack("<ii", args[:8])
            return struct.pack("<IIii", obj, (16 << 16) | opcode, 0, delay)
        if kind == "wl_display" and opcode == DISPLAY_DELETE_ID:
            self.kinds.pop(words(args, 1)[0], None)
        elif kind == "wl_keyboard" and opcode == KEYBOARD_KEY:
            _, _, key, state = words(args, 4)
            self.relay.on_key(self, key, pressed=state == 1)
        elif kind == "xdg_popup" and opcode == POPUP_DONE:
            self.relay.on_popup_done(self)

    def pass_on(self, half, look):
        """Passes on what `half` has to read, each message looked at first; False once closed."""
        messages = half.read()
        if messages is None:
            return False
        for message, fds, obj, opcode, args in messages:
            interface = self.kinds.get(obj)
            message = look(obj, opcode, args) or message
            half.pass_on(message, fds, interface)
        return True


class Relay:
    def __init__(self):
        self.armed = []  # the keys whose next press is to be ordered, in turn
        self.ordering = None  # the connection whose key press is being ordered
        self.grab_asked = self.released = False

    def on_key(self, connection, key, pressed):
        if pressed and self.armed and self.armed[0] == key and self.ordering is None:
            self.armed.pop(0)
            self.ordering, self.grab_asked, self.released = connection, False, False
        elif not pressed and connection is self.ordering and not self.released:
            self.released = True
            connection.events.hold(lambda interface: interface == "wl_keyboard")
            if self.grab_asked:
                connection.requests.hold(None)

    def on_grab(self, connection):
        print("grab", flush=True)
        if connection is self.ordering and not self.grab_asked:
            self.grab_asked = True
            if not self.released:
                connection.requests.hold(lambda interface: True)

    def on_popup_done(self, connection):
        if connection is self.ordering and self.grab_asked and self.released:
            print("dismissed", flush=True)

    def pass_keys(self):
        if self.ordering and self.released:
            self.ordering.events.hold(None)
            self.ordering = None


def main(listen_path, compositor_path):
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(listen_path + ".part")
    listener.listen()
    os.rename(listen_path + ".part", listen_path)  # the socket exists once it takes connections
    relay = Relay()
    halves = {}  # readable socket -> (connection, half, its messages' looker)
    while True:
        readable, _, _ = select.select([listener, sys.stdin, *halves], [], [])
        for source in readable:
            if source is listener:
                program, _ = listener.accept()
                compositor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                compositor.connect(compositor_path)
                connection = Connection(program, compositor, relay)
                halves[program] = (connection, connection.requests, connection.on_request)
                halves[compositor] = (connection, connection.events, connection.on_event)
            elif source is sys.stdin:
                line = sys.stdin.readline()
                if not line:
                    return
                command = line.split()
                if len(command) == 2 and command[0] == "refuse":
                    relay.armed.append(int(command[1]))
                    print("armed", flush=True)
                elif command == ["keys"]:
                    relay.pass_keys()
            elif source in halves:
                connection, half, look = halves[source]
                if not connection.pass_on(half, look):
                    for end in (connection.requests.source, connection.events.source):
                        halves.pop(end, None)
                        end.close()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
