#include "shell/held_keys.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "shell/dismissed_popup.hpp"

namespace zumi {

namespace {

bool is_enter(unsigned keyval) {
    return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

}  // namespace

bool HeldKeys::acts(const KeyEvent& event, bool marked_repeat) {
    const auto down = down_.find(event.keycode);
    if (event.kind == KeyEvent::release) {
        if (down != down_.end()) down_.erase(down);
        return true;
    }
    const bool repeat = repeater_ == Repeater::server_marking ? marked_repeat : down != down_.end();
    if (!repeat) {
        down_[event.keycode] = event.window;
        return true;
    }
    return !is_enter(event.keyval) && down != down_.end() && down->second == event.window;
}

void HeldKeys::keyboard_left(const void* window) {
    if (repeater_ == Repeater::toolkit) {
        down_.clear();
        return;
    }
    for (auto& [keycode, went_down_in] : down_) {
        if (went_down_in == window) went_down_in = nullptr;
    }
}

void HeldKeys::keyboard_came(const std::bitset<256>& down) {
    std::erase_if(down_, [&down](const auto& key) { return !down.test(key.first); });
    for (std::uint16_t keycode = 0; keycode < down.size(); ++keycode) {
        if (down.test(keycode)) down_.try_emplace(keycode, nullptr);
    }
}

namespace {

// The bits of a key's state by which an input method marks a press it sends again, or one it
// forwards once it handled it (ibus and fcitx alike): it is no press of the display's.
constexpr guint sent_by_input_method = (1u << 24) | (1u << 25);

// The most marks kept: a marked press that GDK never hands on (its window gone) is forgotten in
// time.
constexpr std::size_t marks_kept = 64;

struct DisplayKeys {
    explicit DisplayKeys(Repeater repeater) : keys(repeater) {}
    HeldKeys keys;
    int xinput_opcode = 0;
    // The X display whose server repeats keys unmarked, asked for the keys down whenever a window
    // of the program gets the keyboard; null elsewhere.
    Display* unmarked_server = nullptr;
    // The presses the X server marked as repeats, not yet judged, by time stamp and key code: the
    // X filter reads the mark before GDK makes an event of the press, which carries neither.
    std::deque<std::pair<guint32, guint16>> marked;

    bool take_mark(guint32 time, guint16 keycode) {
        const auto mark = std::ranges::find(marked, std::pair{time, keycode});
        if (mark == marked.end()) return false;
        marked.erase(mark);
        return true;
    }
};

GdkFilterReturn note_marked_repeat(GdkXEvent* native, GdkEvent*, gpointer data) {
    const auto* event = static_cast<const XEvent*>(native);
    auto* display = static_cast<DisplayKeys*>(data);
    const XGenericEventCookie& cookie = event->xcookie;
    if (event->type == GenericEvent && cookie.extension == display->xinput_opcode &&
        cookie.evtype == XI_KeyPress && cookie.data != nullptr) {
        const auto* key = static_cast<const XIDeviceEvent*>(cookie.data);
        if (key->flags & XIKeyRepeat) {
            if (display->marked.size() == marks_kept) display->marked.pop_front();
            display->marked.emplace_back(key->time, key->detail);
        }
    }
    return GDK_FILTER_CONTINUE;
}

// The keys `server` reports down now, by key code.
std::bitset<256> keys_down(Display* server) {
    char map[32];
    XQueryKeymap(server, map);
    std::bitset<256> down;
    for (std::size_t keycode = 0; keycode < down.size(); ++keycode) {
        down[keycode] = (map[keycode / 8] >> (keycode % 8)) & 1;
    }
    return down;
}

// The top-level window whose widgets get the keys that `toplevel` takes: a text field's
// completion list holds the toolkit's grab while it shows, and hands every key to its field.
GtkWidget* keys_owner(GtkWidget* toplevel) {
    GtkWidget* field =
        GTK_IS_WINDOW(toplevel) ? gtk_window_get_attached_to(GTK_WINDOW(toplevel)) : nullptr;
    if (field && GTK_IS_ENTRY(field) && gtk_entry_get_completion(GTK_ENTRY(field))) {
        return gtk_widget_get_toplevel(field);
    }
    return toplevel;
}

// The top-level window a key event goes to: the one holding the toolkit's grab (an open list,
// a modal dialog, a field's completion list), else the event's own.
const void* receiving_window(GdkWindow* window) {
    if (GtkWidget* grab = gtk_grab_get_current()) {
        return gtk_widget_get_window(keys_owner(gtk_widget_get_toplevel(grab)));
    }
    return window ? gdk_window_get_toplevel(window) : nullptr;
}

// Every event from the display passes here before the toolkit handles it; the engine's hand-back
// of a press the page did not handle goes straight to the toolkit and never comes here. A key
// first shuts a popup the compositor dismissed, so that it goes where it would without it.
void judge(GdkEvent* event, gpointer data) {
    auto* display = static_cast<DisplayKeys*>(data);
    if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) {
        const GdkEventKey& key = event->key;
        shut_dismissed_popup(key);
        if ((key.state & sent_by_input_method) == 0) {
            const bool press = event->type == GDK_KEY_PRESS;
            const KeyEvent judged{press ? KeyEvent::press : KeyEvent::release, key.keyval,
                                  key.hardware_keycode, receiving_window(key.window)};
            const bool marked = press && display->take_mark(key.time, key.hardware_keycode);
            if (!display->keys.acts(judged, marked)) return;
        }
    } else if (event->type == GDK_FOCUS_CHANGE && event->focus_change.window) {
        if (!event->focus_change.in) {
            display->keys.keyboard_left(gdk_window_get_toplevel(event->focus_change.window));
        } else if (display->unmarked_server) {
            display->keys.keyboard_came(keys_down(display->unmarked_server));
        }
    }
    gtk_main_do_event(event);
}

// Whether GDK takes this X display's keys from the input extension, whose events carry the
// server's repeat mark (it does, unless told to use the core events).
bool keys_carry_repeat_mark(GdkDisplay* display) {
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* keyboard = seat ? gdk_seat_get_keyboard(seat) : nullptr;
    return keyboard && GDK_IS_X11_DEVICE_XI2(keyboard);
}

}  // namespace

void tame_held_keys(GtkWindow* window) {
    static DisplayKeys* tamed = nullptr;  // for the program's life, as the display's handler
    if (tamed) return;
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (!GDK_IS_X11_DISPLAY(display)) {
        tamed = new DisplayKeys(Repeater::toolkit);
    } else {
        Display* server = GDK_DISPLAY_XDISPLAY(display);
        int opcode = 0, first_event = 0, first_error = 0;
        if (keys_carry_repeat_mark(display) &&
            XQueryExtension(server, "XInputExtension", &opcode, &first_event, &first_error)) {
            tamed = new DisplayKeys(Repeater::server_marking);
            tamed->xinput_opcode = opcode;
            gdk_window_add_filter(nullptr, note_marked_repeat, tamed);
        } else {
            tamed = new DisplayKeys(Repeater::server);
            tamed->unmarked_server = server;
        }
    }
    gdk_event_handler_set(judge, tamed, nullptr);
}

}  // namespace zumi
