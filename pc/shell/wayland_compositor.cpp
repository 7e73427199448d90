#include "shell/wayland_compositor.hpp"

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

namespace zumi {

bool on_wayland(GtkWidget* widget) {
    return GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(widget));
}

bool compositor_activates(GtkWidget* widget) {
    GdkDisplay* display = gtk_widget_get_display(widget);
    return GDK_IS_WAYLAND_DISPLAY(display) &&
           gdk_wayland_display_query_registry(display, "xdg_activation_v1");
}

}  // namespace zumi
