// The client benchmark's floors: the least a WebKitGTK program does, one top-level window with one
// web view. Without arguments it loads a blank page (the floor of start-up, memory and idle
// time); `blank_webview [--no-compositing] PAGE` loads the file PAGE instead, drawn without
// compositing when asked (the engine's hardware-acceleration policy "never").

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    bool composited = true;
    const char* page = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-compositing") == 0) {
            composited = false;
        } else {
            page = argv[i];
        }
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
    GtkWidget* view = webkit_web_view_new();
    if (!composited) {
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    if (page) {
        GFile* file = g_file_new_for_commandline_arg(page);
        gchar* uri = g_file_get_uri(file);
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
        g_free(uri);
        g_object_unref(file);
    } else {
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><body style=\"background:#fff\"></body>", nullptr);
    }
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
