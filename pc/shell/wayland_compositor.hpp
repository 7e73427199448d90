#pragma once
// Whether a window is shown by a Wayland compositor. Wayland has no minimised state (GTK never
// reports GDK_WINDOW_STATE_ICONIFIED there), and a window is raised only with the compositor's
// leave.

typedef struct _GtkWidget GtkWidget;

namespace zumi {

// Whether `widget` is shown by a Wayland compositor.
bool on_wayland(GtkWidget* widget);

}  // namespace zumi
