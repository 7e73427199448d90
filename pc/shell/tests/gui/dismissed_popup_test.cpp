// A popup holding the toolkit's grab whose window GDK hid (as it does when a Wayland compositor
// dismisses the popup) is shut by its own Escape: as GDK hides it, and by the next key if it is
// still there; a popup still shown, a hidden dialog and a program without a grab are left alone.

#include "shell/dismissed_popup.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace zumi {
namespace {

// A window of `type`, for `parent`, with the toolkit's grab, shown, that keeps the Escapes it is
// given (and, unlike the engine's list, stays shown and grabbing).
struct GrabbingWindow {
    GrabbingWindow(GtkWindowType type, GtkWidget* parent) : widget(gtk_window_new(type)) {
        gtk_window_set_transient_for(GTK_WINDOW(widget), GTK_WINDOW(parent));
        g_signal_connect(widget, "key-press-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, GrabbingWindow* self) {
                             if (key->keyval == GDK_KEY_Escape) {
                                 self->escapes.push_back(
                                     gdk_event_copy(reinterpret_cast<GdkEvent*>(key)));
                             }
                             return TRUE;
                         }),
                         this);
        gtk_widget_show(widget);
        while (!gdk_window_is_visible(gtk_widget_get_window(widget))) gtk_main_iteration();
        gtk_grab_add(widget);
    }
    ~GrabbingWindow() {
        for (GdkEvent* escape : escapes) gdk_event_free(escape);
        gtk_grab_remove(widget);
        gtk_widget_destroy(widget);
    }
    // As GDK does on the compositor's dismissal; the toolkit handles what GDK then tells it.
    void hide_as_the_compositor_did() {
        gdk_window_hide(gtk_widget_get_window(widget));
        while (gtk_events_pending()) gtk_main_iteration();
    }

    GtkWidget* widget;
    std::vector<GdkEvent*> escapes;
};

// A key that comes to the main window, as the display sends the keys while a popup is open.
GdkEventKey* key_for(GtkWidget* main_window) {
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(main_window)));
    key->key.keyval = GDK_KEY_a;
    key->key.string = g_strdup("a");
    key->key.length = 1;
    key->key.is_modifier = 1;
    key->key.state = GDK_SHIFT_MASK;
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(main_window));
    gdk_event_set_device(key, gdk_seat_get_keyboard(seat));
    return &key->key;
}

class DismissedPopup : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
        main_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_show(main_window);
        while (!gdk_window_is_viewable(gtk_widget_get_window(main_window))) gtk_main_iteration();
        key = key_for(main_window);
    }
    void TearDown() override {
        gdk_event_free(reinterpret_cast<GdkEvent*>(key));
        gtk_widget_destroy(main_window);
    }

    GtkWidget* main_window = nullptr;
    GdkEventKey* key = nullptr;
};

TEST_F(DismissedPopup, OnlyAGrabbingPopupWhoseWindowWasHiddenUnderTheToolkitIsShut) {
    shut_popups_when_dismissed();
    const struct {
        std::string name;
        GtkWindowType type;
        bool grabbing;
        bool hidden_by_gdk;
        std::size_t escapes;
    } cases[] = {
        {"a popup the compositor dismissed", GTK_WINDOW_POPUP, true, true, 1},
        {"a popup still shown", GTK_WINDOW_POPUP, true, false, 0},
        {"a dialog's window hidden", GTK_WINDOW_TOPLEVEL, true, true, 0},
        {"a hidden popup without the grab", GTK_WINDOW_POPUP, false, true, 0},
    };
    for (const auto& c : cases) {
        GrabbingWindow window(c.type, main_window);
        if (!c.grabbing) gtk_grab_remove(window.widget);
        if (c.hidden_by_gdk) window.hide_as_the_compositor_did();
        EXPECT_EQ(window.escapes.size(), c.escapes) << c.name << ": as GDK hid it";
        // The engine's list, shut, drops its grab; this one would get an Escape with every key.
        if (!window.escapes.empty()) gtk_grab_remove(window.widget);
        shut_dismissed_popup(*key);
        EXPECT_EQ(window.escapes.size(), c.escapes) << c.name << ": after a key";
    }
}

TEST_F(DismissedPopup, ItsEscapeIsTheKeyboardsOwnAsGdkHidesItAndOnTheNextKey) {
    shut_popups_when_dismissed();
    GrabbingWindow popup(GTK_WINDOW_POPUP, main_window);
    popup.hide_as_the_compositor_did();
    shut_dismissed_popup(*key);  // a Shift+A, its text and its modifier mark
    ASSERT_EQ(popup.escapes.size(), 2u);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(
        gdk_keymap_get_for_display(gtk_widget_get_display(main_window)), GDK_KEY_Escape, &keys,
        &count));
    const guint16 keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    const char* const whens[] = {"as GDK hid it", "on the next key"};
    for (std::size_t i = 0; i < popup.escapes.size(); ++i) {
        const char* when = whens[i];
        const GdkEventKey& escape = popup.escapes[i]->key;
        EXPECT_EQ(escape.hardware_keycode, keycode) << when;
        EXPECT_STREQ(escape.string, "\x1b") << when;
        EXPECT_EQ(escape.length, 1) << when;
        EXPECT_EQ(escape.is_modifier, 0u) << when;
        EXPECT_EQ(escape.state, 0u) << when;
        EXPECT_EQ(escape.window, gtk_widget_get_window(main_window)) << when;
    }
}

}  // namespace
}  // namespace zumi
