// The client benchmark's floors: the least a WebKitGTK program does, one top-level window with one
// web view, drawn as the shell draws the client's window (its drawing mode, read the same way at
// the same moment). Without arguments it loads a blank page (the floor of start-up, memory and
// idle time); `blank_webview PAGE` loads the file PAGE instead.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/drawing_mode.hpp"

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    zumi::DrawingMode drawing_mode = zumi::DrawingMode::read();
    const char* page = argc > 1 ? argv[1] : nullptr;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
    GtkWidget* view = webkit_web_view_new();
    drawing_mode.apply(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)));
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
