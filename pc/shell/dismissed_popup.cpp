#include "shell/dismissed_popup.hpp"

#include <gtk/gtk.h>

namespace zumi {

void shut_dismissed_popup(const GdkEventKey& key) {
    GtkWidget* grab = gtk_grab_get_current();
    if (!grab) return;
    GtkWidget* popup = gtk_widget_get_toplevel(grab);
    if (!GTK_IS_WINDOW(popup) ||
        gtk_window_get_window_type(GTK_WINDOW(popup)) != GTK_WINDOW_POPUP ||
        !gtk_widget_get_visible(popup)) {
        return;
    }
    GdkWindow* window = gtk_widget_get_window(popup);
    if (!window || gdk_window_is_visible(window)) return;

    // The keys reach the popup through the grab, each with its own shown window: so does Escape.
    GdkEvent* escape = gdk_event_copy(reinterpret_cast<const GdkEvent*>(&key));
    escape->key.type = GDK_KEY_PRESS;
    escape->key.keyval = GDK_KEY_Escape;
    escape->key.state = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(
            gdk_keymap_get_for_display(gdk_window_get_display(window)), GDK_KEY_Escape, &keys,
            &count) &&
        count > 0) {
        escape->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    g_object_ref(popup);  // the popup may destroy itself as it shuts
    gtk_widget_event(popup, escape);
    g_object_unref(popup);
    gdk_event_free(escape);
}

}  // namespace zumi
