/*
 * Checks WebKitSuspension on a real web view in a shown window. Suspending hides the view, lowers
 * the web context's cache model and makes the page report itself hidden; resuming restores the
 * model, the visibility and the focus. The page's view of its own visibility is read by evaluating
 * JavaScript and is polled, since the change reaches the page asynchronously.
 */
#include "shell/facilities/webkit_suspension.hpp"

#include <gtest/gtest.h>

#include "main_loop.hpp"

namespace zumi::shell {
namespace {

using testing::run_loop_until;

class WebKitSuspensionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::require_gtk();
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
        context_ = webkit_web_view_get_context(view_);
        // A model other than the one suspension uses, so the test can tell a restore from a
        // leftover.
        webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_WEB_BROWSER);
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        gtk_widget_show_all(window_);
        bool loaded = false;
        g_signal_connect(view_, "load-changed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
                             if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
                         }),
                         &loaded);
        // The page must finish loading before its visibility can be asked.
        webkit_web_view_load_html(view_, "<p>Zumi</p>", "about:blank");
        ASSERT_TRUE(run_loop_until([&] { return loaded; }));
        // `loaded` lives in this stack frame, so the handler is removed before SetUp returns.
        g_signal_handlers_disconnect_by_data(view_, &loaded);
    }
    void TearDown() override {
        // Null when a test has already destroyed the window.
        if (window_) gtk_widget_destroy(window_);
    }

    // What the page sees of its own visibility.
    std::string visibility() {
        std::optional<std::string> state;
        webkit_web_view_evaluate_javascript(
            view_, "document.visibilityState", -1, nullptr, nullptr, nullptr,
            +[](GObject* view, GAsyncResult* result, gpointer out) {
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view),
                                                                             result, nullptr);
                // A failed evaluation yields "?", and a loop that gives up yields "no answer";
                // neither matches a wanted state.
                gchar* text = value ? jsc_value_to_string(value) : g_strdup("?");
                *static_cast<std::optional<std::string>*>(out) = text;
                g_free(text);
                if (value) g_object_unref(value);
            },
            &state);
        run_loop_until([&] { return state.has_value(); });
        return state.value_or("no answer");
    }

    bool page_sees(const char* wanted) {
        // Asks the page again until it reports `wanted` or run_loop_until gives up.
        return run_loop_until([&] { return visibility() == wanted; });
    }

    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitWebContext* context_ = nullptr;
};

TEST_F(WebKitSuspensionTest, HidesTheViewAndLowersTheCacheWhileSuspended) {
    WebKitSuspension engine(view_);
    ASSERT_TRUE(page_sees("visible"));

    engine.set_suspended(true);
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(view_)));
    EXPECT_EQ(webkit_web_context_get_cache_model(context_), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    EXPECT_TRUE(page_sees("hidden"));

    engine.set_suspended(true);  // a second request must not forget the model to restore
    engine.set_suspended(false);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(view_)));
    EXPECT_EQ(webkit_web_context_get_cache_model(context_), WEBKIT_CACHE_MODEL_WEB_BROWSER);
    EXPECT_TRUE(page_sees("visible"));

    // Every call is counted, the repeated suspend included.
    EXPECT_EQ(engine.suspend_count(), 2u);
    EXPECT_EQ(engine.resume_count(), 1u);
}

TEST_F(WebKitSuspensionTest, AViewThatHadTheFocusGetsItBackOnWaking) {
    WebKitSuspension engine(view_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    ASSERT_TRUE(gtk_widget_is_focus(GTK_WIDGET(view_)));

    engine.set_suspended(true);
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window_)), nullptr);  // hiding took it
    engine.set_suspended(true);
    engine.set_suspended(false);
    EXPECT_TRUE(gtk_widget_is_focus(GTK_WIDGET(view_)));
}

TEST_F(WebKitSuspensionTest, OutlivingTheViewIsHarmless) {
    WebKitSuspension engine(view_);
    gtk_widget_destroy(window_);
    window_ = nullptr;
    // After the view is gone, the calls still run and are still counted.
    engine.set_suspended(true);
    engine.set_suspended(false);
    EXPECT_EQ(engine.suspend_count(), 1u);
    EXPECT_EQ(engine.resume_count(), 1u);
}

}  // namespace
}  // namespace zumi::shell
