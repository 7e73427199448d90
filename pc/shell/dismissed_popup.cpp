#include "shell/dismissed_popup.hpp"

#include <gtk/gtk.h>

namespace zumi {

namespace {

// The popup window holding the toolkit's grab that the toolkit still shows but whose window GDK
// hid, if there is one.
GtkWidget* dismissed_popup() {
    GtkWidget* grab = gtk_grab_get_current();
    if (!grab) return nullptr;
    GtkWidget* popup = gtk_widget_get_toplevel(grab);
    if (!GTK_IS_WINDOW(popup) ||
        gtk_window_get_window_type(GTK_WINDOW(popup)) != GTK_WINDOW_POPUP ||
        !gtk_widget_get_visible(popup)) {
        return nullptr;
    }
    GdkWindow* window = gtk_widget_get_window(popup);
    return window && !gdk_window_is_visible(window) ? popup : nullptr;
}

// A press of Escape as the keyboard of `window`'s display sends it to `window`.
GdkEvent* escape_to(GdkWindow* window) {
    GdkDisplay* display = gdk_window_get_display(window);
    GdkEvent* escape = gdk_event_new(GDK_KEY_PRESS);
    escape->key.window = GDK_WINDOW(g_object_ref(window));
    escape->key.time = GDK_CURRENT_TIME;
    escape->key.keyval = GDK_KEY_Escape;
    escape->key.string = g_strdup("\x1b");
    escape->key.length = 1;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Escape,
                                          &keys, &count) &&
        count > 0) {
        escape->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        escape->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    gdk_event_set_device(escape, keyboard);
    gdk_event_set_source_device(escape, keyboard);
    return escape;
}

// The keys reach the popup through the grab, each with the shown window that has the keyboard
// (the toolkit drops a key whose window is hidden): so does its Escape, with `shown`.
void shut(GtkWidget* popup, GdkWindow* shown) {
    GdkEvent* escape = escape_to(shown);
    g_object_ref(popup);  // the popup may destroy itself as it shuts
    gtk_widget_event(popup, escape);
    g_object_unref(popup);
    gdk_event_free(escape);
}

// GDK tells the toolkit that it hid a window with a change of the window's state, the new state
// withdrawn (the change it names may be another one that came with it: the focus).
gboolean on_window_state(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    const auto* state = static_cast<const GdkEventWindowState*>(g_value_get_boxed(&values[1]));
    if ((state->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) == 0 ||
        dismissed_popup() != widget) {
        return TRUE;
    }
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(widget));
    GdkWindow* shown = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    if (shown && gdk_window_is_viewable(shown)) shut(widget, shown);
    return TRUE;  // stays for the program's life
}

}  // namespace

void shut_popups_when_dismissed() {
    static const gulong hook = g_signal_add_emission_hook(
        g_signal_lookup("window-state-event", GTK_TYPE_WIDGET), 0, on_window_state, nullptr,
        nullptr);
    (void)hook;
}

void shut_dismissed_popup(const GdkEventKey& key) {
    if (GtkWidget* popup = dismissed_popup()) shut(popup, key.window);
}

}  // namespace zumi
