// A held Enter where the toolkit repeats keys itself (Wayland; here GDK's core X events, which
// carry no repeat mark of the server's): a press of Enter before its release, the window focused
// all along, never reaches the window's widgets. The server's own mark is tested end to end with
// real X keys (tests/e2e/tests/held-keys.test.js).

#include "shell/held_enter.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zumi {
namespace {

constexpr guint16 return_code = 36, keypad_enter_code = 104, a_code = 38;

struct Step {
    enum Kind { press, release, focus_out } kind;
    guint keyval = 0;
    guint16 code = 0;
};

Step press(guint keyval, guint16 code) {
    return {Step::press, keyval, code};
}
Step release(guint keyval, guint16 code) {
    return {Step::release, keyval, code};
}
const Step focus_out{Step::focus_out};

// Sends `steps` to a window that drops a held Enter's repeats; gives, for each press, whether
// it reached the window's own handlers.
std::vector<bool> presses_reaching(const std::vector<Step>& steps) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    press_held_enter_once(GTK_WINDOW(window));
    gtk_widget_show(window);  // the toolkit drops events of a window not viewable
    std::vector<bool> reached;
    g_signal_connect(window, "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                         static_cast<std::vector<bool>*>(data)->back() = true;
                         return FALSE;
                     }),
                     &reached);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window));
    for (const Step& step : steps) {
        const bool is_focus = step.kind == Step::focus_out;
        GdkEvent* event = gdk_event_new(is_focus                   ? GDK_FOCUS_CHANGE
                                        : step.kind == Step::press ? GDK_KEY_PRESS
                                                                   : GDK_KEY_RELEASE);
        event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
        if (is_focus) {
            event->focus_change.in = FALSE;
        } else {
            event->key.keyval = step.keyval;
            event->key.hardware_keycode = step.code;
            gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
        }
        if (step.kind == Step::press) reached.push_back(false);
        gtk_widget_event(window, event);
        gdk_event_free(event);
    }
    gtk_widget_destroy(window);
    return reached;
}

TEST(HeldEnter, WhereTheToolkitRepeatsKeysAPressBeforeItsReleaseIsARepeat) {
    setenv("GDK_CORE_DEVICE_EVENTS", "1", 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    const Step enter_down = press(GDK_KEY_Return, return_code);
    const Step enter_up = release(GDK_KEY_Return, return_code);
    const struct {
        std::string name;
        std::vector<Step> steps;
        std::vector<bool> reached;
    } cases[] = {
        {"Enter held: its first press only",
         {enter_down, enter_down, enter_down},
         {true, false, false}},
        {"Enter pressed again after its release", {enter_down, enter_up, enter_down}, {true, true}},
        {"Enter held while the window lost the focus",
         {enter_down, focus_out, enter_down, enter_down},
         {true, true, false}},
        {"the keypad's Enter while the main one is held",
         {enter_down, press(GDK_KEY_KP_Enter, keypad_enter_code),
          press(GDK_KEY_KP_Enter, keypad_enter_code)},
         {true, true, false}},
        {"a letter held", {press(GDK_KEY_a, a_code), press(GDK_KEY_a, a_code)}, {true, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presses_reaching(c.steps), c.reached) << c.name;
    }
}

}  // namespace
}  // namespace zumi
