// A popup holding the toolkit's grab whose window GDK hid (as it does when a Wayland compositor
// dismisses the popup) is shut by its own Escape; a popup still shown, a hidden dialog and a
// program without a grab are left alone.

#include "shell/dismissed_popup.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

namespace zumi {
namespace {

// A window of `type` with the toolkit's grab, shown, that counts the Escapes it is given.
struct GrabbingWindow {
    explicit GrabbingWindow(GtkWindowType type) : widget(gtk_window_new(type)) {
        g_signal_connect(widget, "key-press-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, int* escapes) {
                             if (key->keyval == GDK_KEY_Escape) ++*escapes;
                             return TRUE;
                         }),
                         &escapes);
        gtk_widget_show(widget);
        gtk_grab_add(widget);
    }
    ~GrabbingWindow() {
        gtk_grab_remove(widget);
        gtk_widget_destroy(widget);
    }
    void hide_as_the_compositor_did() { gdk_window_hide(gtk_widget_get_window(widget)); }

    GtkWidget* widget;
    int escapes = 0;
};

// A key that comes to the main window, as the display sends the keys while a popup is open.
GdkEventKey* key_for(GtkWidget* main_window) {
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(main_window)));
    key->key.keyval = GDK_KEY_Down;
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(main_window));
    gdk_event_set_device(key, gdk_seat_get_keyboard(seat));
    return &key->key;
}

TEST(DismissedPopup, OnlyAGrabbingPopupWhoseWindowWasHiddenUnderTheToolkitIsShut) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    GtkWidget* main_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(main_window);
    GdkEventKey* key = key_for(main_window);
    const struct {
        std::string name;
        GtkWindowType type;
        bool hidden_by_gdk;
        int escapes;
    } cases[] = {
        {"a popup the compositor dismissed", GTK_WINDOW_POPUP, true, 1},
        {"a popup still shown", GTK_WINDOW_POPUP, false, 0},
        {"a dialog's window hidden", GTK_WINDOW_TOPLEVEL, true, 0},
    };
    for (const auto& c : cases) {
        GrabbingWindow window(c.type);
        if (c.hidden_by_gdk) window.hide_as_the_compositor_did();
        shut_dismissed_popup(*key);
        EXPECT_EQ(window.escapes, c.escapes) << c.name;
    }

    GrabbingWindow popup(GTK_WINDOW_POPUP);
    popup.hide_as_the_compositor_did();
    gtk_grab_remove(popup.widget);
    shut_dismissed_popup(*key);
    EXPECT_EQ(popup.escapes, 0) << "a hidden popup without the grab";

    gdk_event_free(reinterpret_cast<GdkEvent*>(key));
    gtk_widget_destroy(main_window);
}

}  // namespace
}  // namespace zumi
