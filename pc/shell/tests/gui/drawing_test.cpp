// What the window shows against what the engine draws.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "fixture_app.hpp"

namespace zumi {
namespace {

// Boxes placed and sized by the window's size, so that a resize moves every one of them, and a
// line that grows without end, so that frames are on their way while the window changes size.
constexpr const char* boxes_page = R"(
    document.head.insertAdjacentHTML('beforeend', `<style>
      html, body { margin: 0; height: 100%; overflow: hidden; background: #07090f; }
      .box { position: fixed; border-radius: 28px; }
      #upper { left: 4vw; top: 8vh; width: 40vw; height: 34vh; background: #2f6fe4; }
      #lower { right: 6vw; bottom: 10vh; width: 36vw; height: 40vh; background: #e49a2f; }
      #line { position: fixed; left: 0; bottom: 0; height: 4px; background: #fff;
              animation: grow 1s linear infinite; }
      @keyframes grow { from { width: 0 } to { width: 100vw } }
    </style>`);
    document.body.innerHTML =
        '<div class="box" id="upper"></div><div class="box" id="lower"></div><div id="line"></div>';
    return true;)";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel, row after row
};

// The engine's own drawing of the visible part of the view.
void take_snapshot(WebKitWebView* view, std::shared_ptr<std::optional<Picture>> out) {
    webkit_web_view_get_snapshot(
        view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::shared_ptr<std::optional<Picture>>> out(
                static_cast<std::shared_ptr<std::optional<Picture>>*>(data));
            cairo_surface_t* surface =
                webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            Picture picture;
            if (surface) {
                cairo_surface_flush(surface);
                picture.width = cairo_image_surface_get_width(surface);
                picture.height = cairo_image_surface_get_height(surface);
                const int stride = cairo_image_surface_get_stride(surface);
                const unsigned char* data = cairo_image_surface_get_data(surface);
                for (int y = 0; y < picture.height; ++y) {
                    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                    for (int x = 0; x < picture.width; ++x) {
                        picture.rgb.push_back(row[x] & 0xFFFFFF);
                    }
                }
                cairo_surface_destroy(surface);
            }
            **out = std::move(picture);
        },
        new std::shared_ptr<std::optional<Picture>>(std::move(out)));
}

// What the window shows where the view is, read back from the display.
Picture shown(GtkWidget* view) {
    Picture picture;
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gtk_widget_get_window(view), 0, 0,
                                                   gtk_widget_get_allocated_width(view),
                                                   gtk_widget_get_allocated_height(view));
    if (!pixbuf) return picture;
    picture.width = gdk_pixbuf_get_width(pixbuf);
    picture.height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            picture.rgb.push_back(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
        }
    }
    g_object_unref(pixbuf);
    return picture;
}

// Pixels whose colour differs by more than a rounding step in some channel; -1 when the sizes
// differ.
long differing_pixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return -1;
    long count = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(int(a.rgb[i] >> shift & 0xFF) - int(b.rgb[i] >> shift & 0xFF)) > 8) {
                ++count;
                break;
            }
        }
    }
    return count;
}

class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override { fixture::use_private_data_folders(); }
};

TEST_F(DrawingTest, AfterAResizeTheWindowShowsWhatTheEngineDraws) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        ASSERT_EQ(testing::page_eval(app, "main", boxes_page), Json(true));
        auto resize_to = [&](int width, int height) {
            testing::on_main([&] {
                gtk_window_resize(app.window("main")->gtk_window(), width, height);
                return 0;
            });
            const std::string seen = "while (innerWidth !== " + std::to_string(width) +
                                     " || innerHeight !== " + std::to_string(height) +
                                     ") await new Promise((r) => requestAnimationFrame(r));"
                                     "return true;";
            ASSERT_EQ(testing::page_eval(app, "main", seen), Json(true));
        };
        resize_to(1440, 900);
        resize_to(1100, 800);
        // The motion stops: from here on the engine's picture stays the same.
        ASSERT_EQ(testing::page_eval(app, "main", R"(
            document.getElementById('line').remove();
            for (let i = 0; i < 3; i++) await new Promise((r) => requestAnimationFrame(r));
            return true;)"),
                  Json(true));
        auto snapshot = std::make_shared<std::optional<Picture>>();
        testing::on_main([&] {
            take_snapshot(app.window("main")->web_view(), snapshot);
            return 0;
        });
        ASSERT_TRUE(testing::wait_until([&] { return snapshot->has_value(); }));
        ASSERT_EQ((*snapshot)->width, 1100);
        ASSERT_EQ((*snapshot)->height, 800);
        // The window may take a few frames to catch up; stale paint stays.
        long differing = -1;
        testing::wait_until(
            [&] {
                differing =
                    differing_pixels(shown(GTK_WIDGET(app.window("main")->web_view())), **snapshot);
                return differing == 0;
            },
            std::chrono::seconds(15));
        EXPECT_EQ(differing, 0) << "pixels of the window unlike the engine's picture";
    }));
}

}  // namespace
}  // namespace zumi
