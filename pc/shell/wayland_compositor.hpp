#pragma once
// What a window can learn of the Wayland compositor that shows it. Wayland has no minimised state
// (GTK never reports GDK_WINDOW_STATE_ICONIFIED there), and a window is raised only with the
// compositor's leave: an activation token (xdg_activation_v1), which GTK's gdk_window_focus
// requests and spends itself where the compositor offers the protocol.

typedef struct _GtkWidget GtkWidget;

namespace zumi {

// Whether `widget` is shown by a Wayland compositor.
bool on_wayland(GtkWidget* widget);

// Whether the Wayland compositor that shows `widget` offers activation (xdg_activation_v1).
bool compositor_activates(GtkWidget* widget);

}  // namespace zumi
