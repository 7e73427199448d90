// The window built from its configuration, its events and hooks, and the process's end.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <thread>

#include "fixture_app.hpp"

namespace zumi {
namespace {

using fixture::call_from_page;
using fixture::ok;

// Each test first gets the process's private data folders through use_private_data_folders. That
// call returns early once ZUMI_TEST_HOME is set, so every test and every scenario child it starts
// shares one set of folders for the whole process.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { fixture::use_private_data_folders(); }
};

// fixture::context() asks for a 1000x700 window, centred and undecorated, with a 7,9,15
// background, a 900x600 minimum and icons of 16 and 32 pixels. Each of these is read back from GTK
// or WebKit rather than from the configuration.
TEST_F(WindowTest, ConfigurationValuesReadBackFromGtk) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        // The GTK queries run inside testing::on_main, which hands back the lambda's return value;
        // 0 here only satisfies that.
        testing::on_main([&] {
            GtkWindow* win = app.window("main")->gtk_window();
            EXPECT_STREQ(gtk_window_get_title(win), "Zumi Store");
            EXPECT_FALSE(gtk_window_get_decorated(win));
            EXPECT_TRUE(gtk_window_get_resizable(win));
            int width = 0, height = 0, x = 0, y = 0;
            gtk_window_get_size(win, &width, &height);
            EXPECT_EQ(width, 1000);
            EXPECT_EQ(height, 700);
            gtk_window_get_position(win, &x, &y);
            GdkRectangle screen{};
            gdk_monitor_get_geometry(
                gdk_display_get_primary_monitor(gtk_widget_get_display(GTK_WIDGET(win))), &screen);
            // Centred means half the spare space in from the monitor's origin. On a 1920x1080
            // monitor at 0,0 that gives x = (1920−1000)/2 = 460 and y = (1080−700)/2 = 190; the
            // tolerance of 1 absorbs rounding.
            EXPECT_NEAR(x, screen.x + (screen.width - width) / 2, 1);
            EXPECT_NEAR(y, screen.y + (screen.height - height) / 2, 1);
            GdkRGBA color{};
            webkit_web_view_get_background_color(app.window("main")->web_view(), &color);
            // The configured alpha of 255 becomes a GdkRGBA alpha of 1, and gdk_rgba_to_string
            // then writes the rgb() form without alpha.
            EXPECT_EQ(gdk_rgba_to_string(&color), std::string("rgb(7,9,15)"));
            // Every size of the icon set, for the desktop to choose from.
            std::vector<int> icon_widths;
            // The list is a copy whose pixbufs stay owned by the window, so only the list itself
            // is freed afterwards.
            GList* icons = gtk_window_get_icon_list(win);
            for (GList* i = icons; i != nullptr; i = i->next) {
                icon_widths.push_back(gdk_pixbuf_get_width(GDK_PIXBUF(i->data)));
            }
            g_list_free(icons);
            EXPECT_EQ(icon_widths, (std::vector<int>{16, 32}));
            // 500x400 is below the 900x600 minimum, so the wait that follows expects the window to
            // settle at the minimum, not at the requested size.
            gtk_window_resize(win, 500, 400);
            return 0;
        });
        // The minimum size holds.
        EXPECT_TRUE(testing::wait_until([&] {
            int width = 0, height = 0;
            gtk_window_get_size(app.window("main")->gtk_window(), &width, &height);
            return width == 900 && height == 600;
        }));
        // Shows that the fixture page's module script ran: the check is that
        // window.fixtureModuleLoaded is exactly true.
        EXPECT_EQ(testing::page_eval(app, "main", "return window.fixtureModuleLoaded === true;"),
                  Json(true));
        EXPECT_TRUE(app.window_state("main")->visible);
        EXPECT_FALSE(app.window_state("main")->minimized);
        // A label with no window gives a state that tests false, rather than a default state.
        EXPECT_FALSE(app.window_state("nope"));
    }));
}

// Four "tick" listeners are set up: one unscoped, one given the label "main", one given a Window
// target for "main", and one for "other". After 300 broadcasts plus one emit_to each for "main"
// and "other", every list must hold its numbers in emission order.
TEST_F(WindowTest, EventsArriveInOrderAtTheirTargets) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        auto subscribed = testing::page_eval(app, "main", R"(
            const t = window.__ZUMI_TRANSPORT__;
            window.heard = {any: [], label: [], window: [], other: []};
            await t.listen("tick", (e) => window.heard.any.push(e.payload.n));
            await t.listen("tick", (e) => window.heard.label.push(e.payload.n), "main");
            await t.listen("tick", (e) => window.heard.window.push(e.payload.n),
                           {kind: "Window", label: "main"});
            await t.listen("tick", (e) => window.heard.other.push(e.payload.n), "other");
            window.stopTock = await t.listen("tock", (e) => window.heard.tock = e);
            return true;)");
        ASSERT_EQ(subscribed, Json(true));
        // The emits come from a thread of their own, so delivery and order are checked for calls
        // made away from the scenario's thread.
        std::thread emitter([&] {
            for (int n = 0; n < 300; ++n) app.emit("tick", {{"n", n}});
            app.emit_to("main", "tick", {{"n", 300}});
            app.emit_to("other", "tick", {{"n", 301}});
        });
        emitter.join();
        // Delivery is asynchronous, so the script waits until the unscoped listener has all 302
        // events: 0–299, then 300 and 301.
        auto heard = testing::page_eval(app, "main", R"(
            while (window.heard.any.length < 302) await new Promise((r) => setTimeout(r, 5));
            return window.heard;)");
        ASSERT_TRUE(heard);
        std::vector<int> all(300);
        for (int n = 0; n < 300; ++n) all[n] = n;
        auto with = [&](std::initializer_list<int> extra) {
            auto v = all;
            v.insert(v.end(), extra);
            return Json(v);
        };
        // Every listener hears all broadcasts 0–299. Of the directed events, the unscoped listener
        // hears both, the two "main"-scoped ones hear only 300, and the "other"-scoped one hears
        // only 301, although it lives in the main window's page.
        EXPECT_EQ((*heard)["any"], with({300, 301}));
        EXPECT_EQ((*heard)["label"], with({300}));
        EXPECT_EQ((*heard)["window"], with({300}));
        EXPECT_EQ((*heard)["other"], with({301}));

        // The event record carries the event's name, the subscription and the payload; after
        // unlisten nothing more arrives.
        app.emit("tock", {{"x", "é"}});
        // After the first tock the script calls the unsubscribe function that listen returned,
        // then clears heard.tock so that any later delivery would show up.
        auto tock = testing::page_eval(app, "main", R"(
            while (!window.heard.tock) await new Promise((r) => setTimeout(r, 5));
            const first = window.heard.tock;
            await window.stopTock();
            window.heard.tock = null;
            return first;)");
        ASSERT_TRUE(tock);
        EXPECT_EQ((*tock)["event"], "tock");
        EXPECT_EQ((*tock)["payload"], Json({{"x", "é"}}));
        // The tick sent after the tock is the marker: once tick 302 makes 303 heard, a heard.tock
        // still null shows the tock after unlisten was dropped. This relies on the two emits
        // arriving in order.
        app.emit("tock", {{"x", 2}});
        app.emit("tick", {{"n", 302}});
        auto after = testing::page_eval(app, "main", R"(
            while (window.heard.any.length < 303) await new Promise((r) => setTimeout(r, 5));
            return window.heard.tock;)");
        EXPECT_EQ(after, Json(nullptr));
    }));
}

TEST_F(WindowTest, ResizesReachTheHookAndThePage) {
    auto sizes = std::make_shared<std::vector<Size>>();
    AppBuilder builder;
    builder.on_window_event([sizes](App&, Window& window, WindowEvent& event) {
        if (event.kind() == WindowEvent::Kind::Resized && window.label() == "main") {
            sizes->push_back(event.size());
        }
    });
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(builder, fixture::context(), [sizes](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        ASSERT_EQ(testing::page_eval(app, "main", R"(
            window.resizes = [];
            await window.__ZUMI_TRANSPORT__.listen("zumi://resize",
                (e) => window.resizes.push(e.payload), {kind: "Window", label: "main"});
            return true;)"),
                  Json(true));
        testing::on_main([&] {
            gtk_window_resize(app.window("main")->gtk_window(), 1200, 800);
            return 0;
        });
        ASSERT_TRUE(testing::wait_until([&] {
            return !sizes->empty() && sizes->back().width == 1200 && sizes->back().height == 800;
        }));
        auto resizes = testing::page_eval(app, "main", R"(
            while (!window.resizes.some((s) => s.width === 1200))
              await new Promise((r) => setTimeout(r, 5));
            return window.resizes.at(-1);)");
        EXPECT_EQ(resizes, Json({{"width", 1200}, {"height", 800}}));
        // Hiding is no resize.
        const auto before = testing::on_main([&] {
            app.window("main")->hide();
            return sizes->size();
        });
        EXPECT_TRUE(testing::wait_until([&] { return !app.window_state("main")->visible; }));
        EXPECT_EQ(testing::on_main([&] { return sizes->size(); }), before);
    }));
}

// The hook counts CloseRequested events but hides the window and calls prevent_close on the first
// one only. The window must therefore survive the page's close, hidden, and a second request goes
// through unprevented.
TEST_F(WindowTest, CloseRequestsCanBePrevented) {
    auto requests = std::make_shared<int>(0);
    AppBuilder builder;
    builder.on_window_event([requests](App&, Window& window, WindowEvent& event) {
        if (event.kind() != WindowEvent::Kind::CloseRequested) return;
        if (++*requests == 1) {
            window.hide();
            event.prevent_close();
        }
    });
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(builder, fixture::context(), [requests](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        // "plugin:window|close" is in the fixture's grant; the page's invoke resolves to null.
        EXPECT_EQ(call_from_page(app, "plugin:window|close", {{"label", "main"}}), ok(nullptr));
        EXPECT_TRUE(testing::wait_until([&] { return *requests == 1; }));
        EXPECT_TRUE(testing::wait_until([&] { return !app.window_state("main")->visible; }));
        EXPECT_TRUE(testing::on_main([&] { return app.window("main") != nullptr; }));
        // The window manager's close request runs the same hooks.
        testing::on_main([&] {
            app.window("main")->show();
            GdkEvent* event = gdk_event_new(GDK_DELETE);
            event->any.window = GDK_WINDOW(
                g_object_ref(gtk_widget_get_window(GTK_WIDGET(app.window("main")->gtk_window()))));
            gtk_main_do_event(event);
            gdk_event_free(event);
            return 0;
        });
        EXPECT_TRUE(testing::wait_until([&] { return *requests == 2; }));
    }));
}

// Runs in a death-test child, with app.run instead of run_scenario. A detached thread closes the
// only window from the page once it has loaded. The process must exit with status 0 after the run
// hook has printed "run event: exit 0" to stderr, which the matcher searches for.
TEST_F(WindowTest, ClosingTheLastWindowEndsTheProcessAfterTheExitHook) {
    // The "threadsafe" style re-executes the test binary for the child instead of forking the
    // current process, which matters once GTK and other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto built = AppBuilder().build(fixture::context());
            ASSERT_TRUE(built);
            App& app = **built;
            std::thread([&app] {
                ASSERT_TRUE(testing::wait_for_page(app, "main"));
                (void)call_from_page(app, "plugin:window|close");
            }).detach();
            app.run([](App&, const RunEvent& event) {
                std::fprintf(stderr, "run event: exit %d\n", event.exit_code);
            });
        },
        ::testing::ExitedWithCode(0), "run event: exit 0");
}

// Same as the test above, but a SIGTERM the process sends itself must still pass through the run
// hook. The exit status follows the shell convention 128 + signal, which is 143 for SIGTERM's 15.
TEST_F(WindowTest, SigtermEndsTheProcessThroughTheExitHook) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto built = AppBuilder().build(fixture::context());
            ASSERT_TRUE(built);
            App& app = **built;
            std::thread([&app] {
                ASSERT_TRUE(testing::wait_for_page(app, "main"));
                kill(getpid(), SIGTERM);
            }).detach();
            app.run([](App&, const RunEvent& event) {
                std::fprintf(stderr, "run event: exit %d\n", event.exit_code);
            });
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "run event: exit 143");
}

// Two scenarios run one after the other with the same data folders from SetUp. The second must
// read back the entry the first stored, with localStorage.length 1 confirming it was the only
// entry.
TEST_F(WindowTest, LocalStorageSurvivesARestart) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        EXPECT_EQ(testing::page_eval(app, "main", R"(
            localStorage.setItem("zumi-store-state-v2", "{\"wishlist\":[\"lemur-quest\"]}");
            return localStorage.length;)"),
                  Json(1));
    }));
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        EXPECT_EQ(
            testing::page_eval(app, "main", "return localStorage.getItem('zumi-store-state-v2');"),
            Json(R"({"wishlist":["lemur-quest"]})"));
    }));
}

// Four threads each post 2000 numbered jobs. Every job must run on the main thread, all 8000 must
// arrive, and each thread's numbers must arrive in posting order. Order between different threads
// is not checked.
TEST_F(WindowTest, PostedWorkRunsInOrderOnTheMainThread) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App&) {
        auto seen = std::make_shared<std::vector<std::vector<int>>>(4);
        std::vector<std::thread> posters;
        for (int t = 0; t < 4; ++t) {
            posters.emplace_back([seen, t] {
                for (int n = 0; n < 2000; ++n) {
                    post_to_main([seen, t, n] {
                        EXPECT_TRUE(on_main_thread());
                        (*seen)[t].push_back(n);
                    });
                }
            });
        }
        for (auto& p : posters) p.join();
        EXPECT_TRUE(testing::wait_until([&] {
            return std::all_of(seen->begin(), seen->end(),
                               [](const auto& v) { return v.size() == 2000; });
        }));
        // The vectors are read on the main thread, the same thread that filled them.
        testing::on_main([&] {
            for (const auto& v : *seen) EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
            return 0;
        });
    }));
}

}  // namespace
}  // namespace zumi

namespace zumi {
namespace {

// Needs a window manager from start_window_manager for minimise and maximise to take effect. The
// hook records, at each Resized, whether the window state says minimised. Minimising must yield a
// Resized seen while minimised, and bring_forward must yield one seen while not minimised.
TEST_F(WindowTest, MinimiseRestoreAndTheDragRegionsUnderAWindowManager) {
    auto resized = std::make_shared<std::vector<bool>>();  // minimised at each Resized
    AppBuilder builder;
    builder.on_window_event([resized](App& app, Window& window, WindowEvent& event) {
        if (event.kind() == WindowEvent::Kind::Resized) {
            resized->push_back(app.window_state(window.label())->minimized);
        }
    });
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(builder, fixture::context(), [resized](App& app) {
        ASSERT_TRUE(testing::start_window_manager());
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        const auto before = testing::on_main([&] { return resized->size(); });
        EXPECT_EQ(call_from_page(app, "plugin:window|minimize"), ok(nullptr));
        EXPECT_TRUE(testing::wait_until([&] { return app.window_state("main")->minimized; }));
        EXPECT_TRUE(
            testing::wait_until([&] { return resized->size() > before && resized->back(); }));
        testing::on_main([&] {
            app.window("main")->bring_forward();
            return 0;
        });
        EXPECT_TRUE(testing::wait_until([&] { return !app.window_state("main")->minimized; }));
        EXPECT_TRUE(testing::wait_until([&] { return !resized->back(); }));

        // A double press on the bar toggles maximise; on the button inside it, nothing.
        auto press = [&](const char* id, int count) {
            return testing::page_eval(app, "main",
                                      std::string("document.getElementById('") + id +
                                          "').dispatchEvent(new MouseEvent("
                                          "'mousedown', {bubbles: true, button: 0, "
                                          "detail: " +
                                          std::to_string(count) + "}));");
        };
        (void)press("bar", 2);
        EXPECT_TRUE(testing::wait_until([&] { return app.window_state("main")->maximized; }));
        EXPECT_EQ(call_from_page(app, "plugin:window|is_maximized"), ok(true));
        (void)press("button", 2);
        (void)press("title", 2);
        EXPECT_EQ(call_from_page(app, "plugin:window|toggle_maximize"), ok(nullptr));
        EXPECT_TRUE(testing::wait_until([&] { return !app.window_state("main")->maximized; }));
        EXPECT_EQ(call_from_page(app, "plugin:window|is_maximized"), ok(false));
    }));
}

// Runs two scenarios: with global_api set, the page gets window.__ZUMI__ with core.invoke,
// event.listen and a current-window object labelled "main"; with the default context,
// window.__ZUMI__ stays undefined.
TEST_F(WindowTest, GlobalPageLibraryOnlyWhenConfigured) {
    AppContext with_global = fixture::context();
    with_global.global_api = true;
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), with_global, [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        EXPECT_EQ(testing::page_eval(app, "main", R"(
            const api = window.__ZUMI__;
            const current = api.window.getCurrentWindow();
            return [current.label, await api.core.invoke("plugin:window|is_maximized", {}),
                    typeof api.event.listen, typeof current.minimize];)"),
                  Json({"main", false, "function", "function"}));
    }));
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        EXPECT_EQ(testing::page_eval(app, "main", "return window.__ZUMI__ === undefined;"),
                  Json(true));
    }));
}

}  // namespace
}  // namespace zumi
