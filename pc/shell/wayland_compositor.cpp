/*
 * Tells whether a widget's display belongs to GDK's Wayland backend.
 */
#include "shell/wayland_compositor.hpp"

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

namespace zumi {

bool on_wayland(GtkWidget* widget) {
    return GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(widget));
}

}  // namespace zumi
