/*
 * Makes a held Enter act once per press, choosing one of two ways per window. On an X display
 * whose keyboard is an XInput2 device, one program-wide filter sees raw X events before GDK does.
 * It removes presses the server flagged as repeats whose key translates to Enter. Elsewhere each
 * window keeps its own set of Enter key codes down: a press already in the set is stopped, a
 * release removes it, and losing focus empties it.
 */
#include "shell/held_enter.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <set>

namespace zumi {

namespace {

bool is_enter(guint keyval) {
    return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

// The X server's input extension, whose key events carry the server's repeat mark.
struct XInput {
    int opcode = 0;
    GdkKeymap* keymap = nullptr;
};

GdkFilterReturn drop_repeated_enter(GdkXEvent* native, GdkEvent*, gpointer data) {
    const auto* event = static_cast<const XEvent*>(native);
    const auto* input = static_cast<const XInput*>(data);
    const XGenericEventCookie& cookie = event->xcookie;
    // Only XInput2 key presses whose cookie data is already fetched are examined; every other
    // event goes on untouched.
    if (event->type != GenericEvent || cookie.extension != input->opcode ||
        cookie.evtype != XI_KeyPress || cookie.data == nullptr) {
        return GDK_FILTER_CONTINUE;
    }
    const auto* key = static_cast<const XIDeviceEvent*>(cookie.data);
    if ((key->flags & XIKeyRepeat) == 0) return GDK_FILTER_CONTINUE;
    guint keyval = 0;
    // Translated with no modifiers in the key's effective group, so the key counts as Enter
    // whatever modifiers are held.
    gdk_keymap_translate_keyboard_state(input->keymap, key->detail, GdkModifierType(0),
                                        key->group.effective, &keyval, nullptr, nullptr, nullptr);
    return is_enter(keyval) ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
}

// Whether GDK takes this display's keys from the input extension, whose events carry the
// server's repeat mark (it does, unless told to use the core events).
bool keys_carry_repeat_mark(GdkDisplay* display) {
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* keyboard = seat ? gdk_seat_get_keyboard(seat) : nullptr;
    return keyboard && GDK_IS_X11_DEVICE_XI2(keyboard);
}

void drop_server_repeats(GdkDisplay* display) {
    // Shared by the whole program; a non-null keymap marks the filter as installed, so later calls
    // add no second one. A failed extension query leaves it null, and the next call tries again.
    static XInput input;
    if (input.keymap) return;
    int event = 0, error = 0;
    if (!XQueryExtension(GDK_DISPLAY_XDISPLAY(display), "XInputExtension", &input.opcode, &event,
                         &error)) {
        return;
    }
    input.keymap = gdk_keymap_get_for_display(display);
    // A null window installs the filter for every window of the display.
    gdk_window_add_filter(nullptr, drop_repeated_enter, &input);
}

// The Enter keys pressed in one window and not released since, while it kept the keyboard.
struct EntersDown {
    std::set<guint16> keys;

    static gboolean pressed(GtkWidget*, GdkEventKey* key, gpointer data) {
        if (!is_enter(key->keyval)) return FALSE;
        // insert fails when the key code is already down, so the handler returns TRUE and the
        // press stops there. Main and keypad Enter are tracked apart by their codes.
        return !static_cast<EntersDown*>(data)->keys.insert(key->hardware_keycode).second;
    }
    static gboolean released(GtkWidget*, GdkEventKey* key, gpointer data) {
        // Erasing a code never inserted, such as a non-Enter key, changes nothing.
        static_cast<EntersDown*>(data)->keys.erase(key->hardware_keycode);
        return FALSE;
    }
    static gboolean focus_left(GtkWidget*, GdkEventFocus*, gpointer data) {
        // The toolkit stops repeating once the window loses the keyboard, so the next press after
        // focus returns acts.
        static_cast<EntersDown*>(data)->keys.clear();
        return FALSE;
    }
};

void drop_presses_before_release(GtkWindow* window) {
    // The window's data owns the set and deletes it when the data is dropped with the window.
    auto* down = new EntersDown;
    g_object_set_data_full(G_OBJECT(window), "zumi-enters-down", down,
                           [](gpointer data) { delete static_cast<EntersDown*>(data); });
    g_signal_connect(window, "key-press-event", G_CALLBACK(EntersDown::pressed), down);
    g_signal_connect(window, "key-release-event", G_CALLBACK(EntersDown::released), down);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(EntersDown::focus_left), down);
}

}  // namespace

void press_held_enter_once(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (GDK_IS_X11_DISPLAY(display) && keys_carry_repeat_mark(display)) {
        drop_server_repeats(display);
    } else {
        drop_presses_before_release(window);
    }
}

}  // namespace zumi
