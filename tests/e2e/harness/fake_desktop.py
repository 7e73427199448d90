#!/usr/bin/python3
"""A stand-in desktop for end-to-end tests, on the session bus of the test.

It owns org.kde.StatusNotifierWatcher (with a registered host, so tray icons count as visible)
and org.freedesktop.Notifications, records the tray items that register and the notifications
that arrive, reads a tray item's menu and chooses its entries as a user would.

Driven by JSON lines: one request a line on standard input, one answer a line on standard
output, in order. The first line written is {"ready": true} once both names are owned.

Requests ("cmd" and its members):
  items                       -> {"items": [{service, path, id, title, status, icon_name,
                                  icon_theme_path, menu}]}
  menu {item}                 -> {"entries": [{id, label, enabled, visible}]}
  click {item, label}         -> {"ok": true}: the entry with that label is "clicked"
  notifications               -> {"notifications": [{app_name, summary, body, app_icon,
                                  actions, expire_timeout}]}
  set_caps {caps}             -> {"ok": true}: the capabilities the server advertises
  quit                        -> the process ends
`item` is an index into the registered items, 0 when left out. Failures answer {"error": text}.

Options: --no-watcher and --no-notifications leave the name unowned; --no-host keeps the
watcher but reports no registered host (nobody would show the icons); --lose-first-item
answers the first item registration but does not record it, as a watcher that lost it.
"""

import json
import os
import sys
import time

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
NOTIFICATIONS = "org.freedesktop.Notifications"
NOTIFICATIONS_PATH = "/org/freedesktop/Notifications"
CALL_TIMEOUT_MS = 60_000  # the program under test answers late on a busy machine

WATCHER_XML = """
<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>
"""

NOTIFICATIONS_XML = """
<node><interface name="org.freedesktop.Notifications">
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
    <arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>
"""


class FakeDesktop:
    def __init__(self, bus, own_watcher, own_notifications, host, lose_first_item):
        self.bus = bus
        self.host = host
        self.lose_next_item = lose_first_item
        self.items = []  # (service, path) in order of registration
        self.notifications = []
        self.caps = ["body", "body-markup"]
        self.pending_names = 0
        if own_watcher:
            self.own(WATCHER, WATCHER_PATH, WATCHER_XML, self.watcher_call, self.watcher_property)
        if own_notifications:
            self.own(NOTIFICATIONS, NOTIFICATIONS_PATH, NOTIFICATIONS_XML,
                     self.notifications_call, None)
        if self.pending_names == 0:
            reply({"ready": True})
        bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                             "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE,
                             self.on_name_owner_changed)

    def own(self, name, path, xml, on_call, on_property):
        interface = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
        self.bus.register_object(path, interface, on_call, on_property, None)
        self.pending_names += 1
        Gio.bus_own_name_on_connection(self.bus, name, Gio.BusNameOwnerFlags.DO_NOT_QUEUE,
                                       self.on_name_acquired, self.on_name_lost)

    def on_name_acquired(self, _bus, _name):
        self.pending_names -= 1
        if self.pending_names == 0:
            reply({"ready": True})

    def on_name_lost(self, _bus, name):
        reply({"error": f"cannot own {name}"})
        sys.exit(1)

    # Tray items leave with their connection.
    def on_name_owner_changed(self, _bus, _sender, _path, _iface, _signal, params):
        name, _old, new = params.unpack()
        if new == "":
            self.items = [item for item in self.items if item[0] != name]

    def watcher_call(self, _bus, sender, _path, _iface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            (argument,) = params.unpack()
            item = (sender, argument) if argument.startswith("/") else (argument, "/StatusNotifierItem")
            invocation.return_value(None)
            if self.lose_next_item:
                self.lose_next_item = False
                return
            if item not in self.items:
                self.items.append(item)
            self.bus.emit_signal(None, WATCHER_PATH, WATCHER, "StatusNotifierItemRegistered",
                                 GLib.Variant("(s)", (item[0] + item[1],)))
        elif method == "RegisterStatusNotifierHost":
            invocation.return_value(None)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def watcher_property(self, _bus, _sender, _path, _iface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", [service + path for service, path in self.items])
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", self.host)
        if name == "ProtocolVersion":
            return GLib.Variant("i", 0)
        return None

    def notifications_call(self, _bus, _sender, _path, _iface, method, params, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (self.caps,)))
        elif method == "Notify":
            app_name, _replaces, app_icon, summary, body, actions, _hints, expire = params.unpack()
            self.notifications.append({"app_name": app_name, "summary": summary, "body": body,
                                       "app_icon": app_icon, "actions": actions,
                                       "expire_timeout": expire})
            invocation.return_value(GLib.Variant("(u)", (len(self.notifications),)))
        elif method == "CloseNotification":
            invocation.return_value(None)
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("fake-desktop", "zumi", "1", "1.2")))
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    # Requests from the test.

    def item(self, request):
        index = request.get("item", 0)
        if not 0 <= index < len(self.items):
            raise LookupError(f"no tray item {index} ({len(self.items)} registered)")
        return self.items[index]

    def call(self, service, path, interface, method, args, reply_type):
        return self.bus.call_sync(service, path, interface, method, args,
                                  GLib.VariantType(reply_type), Gio.DBusCallFlags.NONE,
                                  CALL_TIMEOUT_MS, None).unpack()

    def item_properties(self, service, path):
        (props,) = self.call(service, path, "org.freedesktop.DBus.Properties", "GetAll",
                             GLib.Variant("(s)", (ITEM_INTERFACE,)), "(a{sv})")
        return props

    def menu_entries(self, request):
        service, path = self.item(request)
        menu_path = self.item_properties(service, path)["Menu"]
        _revision, (_root, _props, children) = self.call(
            service, menu_path, "com.canonical.dbusmenu", "GetLayout",
            GLib.Variant("(iias)", (0, 1, [])), "(u(ia{sv}av))")
        entries = []
        for child_id, props, _grandchildren in children:
            entries.append({"id": child_id, "label": props.get("label", ""),
                            "enabled": props.get("enabled", True),
                            "visible": props.get("visible", True)})
        return service, menu_path, entries

    def handle(self, request):
        cmd = request.get("cmd")
        if cmd == "items":
            items = []
            for service, path in self.items:
                props = self.item_properties(service, path)
                items.append({"service": service, "path": path, "id": props.get("Id"),
                              "title": props.get("Title"), "status": props.get("Status"),
                              "icon_name": props.get("IconName"),
                              "icon_theme_path": props.get("IconThemePath"),
                              "menu": props.get("Menu")})
            return {"items": items}
        if cmd == "menu":
            return {"entries": self.menu_entries(request)[2]}
        if cmd == "click":
            service, menu_path, entries = self.menu_entries(request)
            matching = [entry for entry in entries if entry["label"] == request.get("label")]
            if not matching:
                raise LookupError(f"no menu entry labelled {request.get('label')!r}")
            self.call(service, menu_path, "com.canonical.dbusmenu", "Event",
                      GLib.Variant("(isvu)", (matching[0]["id"], "clicked", GLib.Variant("i", 0),
                                              int(time.time()) & 0xFFFFFFFF)), "()")
            return {"ok": True}
        if cmd == "notifications":
            return {"notifications": self.notifications}
        if cmd == "set_caps":
            self.caps = list(request.get("caps", []))
            return {"ok": True}
        if cmd == "quit":
            sys.exit(0)
        raise ValueError(f"unknown request {cmd!r}")


# Answers go to the original standard output only; whatever the libraries print (GLib writes
# debug messages to standard output) goes to standard error instead.
PROTOCOL = os.fdopen(os.dup(1), "w")
os.dup2(2, 1)


def reply(message):
    PROTOCOL.write(json.dumps(message) + "\n")
    PROTOCOL.flush()


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    desktop = FakeDesktop(bus, "--no-watcher" not in sys.argv,
                          "--no-notifications" not in sys.argv, "--no-host" not in sys.argv,
                          "--lose-first-item" in sys.argv)
    loop = GLib.MainLoop()

    def on_input(channel, _condition):
        line = channel.readline()
        if not line:  # the test closed our input: it is done with us
            loop.quit()
            return False
        try:
            reply(desktop.handle(json.loads(line)))
        except SystemExit:
            raise
        except Exception as error:  # every failure goes back to the test as an answer
            reply({"error": f"{type(error).__name__}: {error}"})
        return True

    channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR,
                      on_input)
    loop.run()


if __name__ == "__main__":
    main()
