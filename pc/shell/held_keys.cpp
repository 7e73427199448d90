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
    const bool repeat = display_marks_repeats_ ? marked_repeat : down != down_.end();
    if (!repeat) {
        down_[event.keycode] = event.window;
        return true;
    }
    return !is_enter(event.keyval) && down != down_.end() && down->second == event.window;
}

void HeldKeys::keyboard_left(const void* window) {
    std::erase_if(down_, [window](const auto& key) { return key.second == window; });
}

namespace {

// The bits of a key's state by which an input method marks a press it sends again, or one it
// forwards once it handled it (ibus and fcitx alike): it is no press of the display's.
constexpr guint sent_by_input_method = (1u << 24) | (1u << 25);

// The most marks kept: a marked press that GDK never hands on (its window gone) is forgotten in
// time.
constexpr std::size_t marks_kept = 64;

struct DisplayKeys {
    explicit DisplayKeys(bool display_marks_repeats) : keys(display_marks_repeats) {}
    HeldKeys keys;
    int xinput_opcode = 0;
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

// The top-level window a key event goes to: the one holding the toolkit's grab (an open list,
// a modal dialog), else the event's own.
const void* receiving_window(GdkWindow* window) {
    if (GtkWidget* grab = gtk_grab_get_current()) {
        return gtk_widget_get_window(gtk_widget_get_toplevel(grab));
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
    } else if (event->type == GDK_FOCUS_CHANGE && !event->focus_change.in &&
               event->focus_change.window) {
        display->keys.keyboard_left(gdk_window_get_toplevel(event->focus_change.window));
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
    int opcode = 0, first_event = 0, first_error = 0;
    const bool marks = GDK_IS_X11_DISPLAY(display) && keys_carry_repeat_mark(display) &&
                       XQueryExtension(GDK_DISPLAY_XDISPLAY(display), "XInputExtension", &opcode,
                                       &first_event, &first_error);
    tamed = new DisplayKeys(marks);
    if (marks) {
        tamed->xinput_opcode = opcode;
        gdk_window_add_filter(nullptr, note_marked_repeat, tamed);
    }
    gdk_event_handler_set(judge, tamed, nullptr);
}

}  // namespace zumi
