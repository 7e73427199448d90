/*
 * Runs the real tray against a fake desktop on a session bus and checks it end to end. The tests
 * cover the refusal reasons without a watcher or host, the item and its menu as the desktop sees
 * them, and menu clicks reaching the handler. They also cover a second registration after a lost
 * one and the picture files offered in each size. Each test starts its own FakeDesktop and waits
 * until it is ready before making an icon, and answers that arrive through the main loop are
 * awaited with run_loop_until.
 */
#include "shell/facilities/ayatana_tray.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>

#include "fake_desktop.hpp"
#include "main_loop.hpp"

namespace zumi::shell {
namespace {

using testing::FakeDesktop;
using testing::run_loop_until;

TraySpec store_tray(std::vector<Icon> icons) {
    return {.id = "com.zumi.store",
            .tooltip = "Zumi Store",
            .menu = {{"tray-open", "Ouvrir Zumi Store"}, {"tray-quit", "Quitter"}},
            .icons = std::move(icons)};
}

// An opaque red square of size × size pixels at 4 bytes each, so the default 2 gives 16 bytes.
Icon red_square(int size = 2) {
    Icon image{.width = size, .height = size, .rgba = {}};
    for (int i = 0; i < size * size; ++i) image.rgba.insert(image.rgba.end(), {255, 0, 0, 255});
    return image;
}

// The width of the PNG picture in `file`; 0 when there is none.
int picture_width(const std::filesystem::path& file) {
    int width = 0;
    // gdk_pixbuf_get_file_info reads the file's header and returns null for a missing or
    // unreadable file, which gives 0.
    return gdk_pixbuf_get_file_info(file.c_str(), &width, nullptr) ? width : 0;
}

class AyatanaTrayTest : public ::testing::Test {
  protected:
    // require_gtk runs before every test, ahead of any use of the tray.
    void SetUp() override { testing::require_gtk(); }
    AyatanaTray tray;
};

TEST_F(AyatanaTrayTest, IsUnavailableWithoutAStatusNotifierHost) {
    struct Case {
        FakeDesktop::Options desktop;
        const char* reason;
    };
    // The expected texts are the exact messages of check_status_notifier_host for a missing
    // watcher and for a watcher without a host.
    const Case cases[] = {
        {{.watcher = false, .host = false, .notifications = true},
         "no status notifier watcher (org.kde.StatusNotifierWatcher) on the session bus"},
        {{.watcher = true, .host = false, .notifications = true},
         "no status notifier host is registered"},
    };
    for (const Case& c : cases) {
        // Each case makes its own desktop, which goes away at the end of the loop body.
        FakeDesktop desktop(c.desktop);
        ASSERT_TRUE(desktop.ready());
        auto icon = tray.create_icon(store_tray({}), [](const std::string&) {});
        ASSERT_FALSE(icon.has_value()) << c.reason;
        EXPECT_EQ(icon.error(), c.reason);
    }
}

TEST_F(AyatanaTrayTest, MenuEntriesChosenOnTheDesktopReachTheHandler) {
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready());
    std::vector<std::string> chosen;
    auto icon = tray.create_icon(store_tray({red_square()}),
                                 [&](const std::string& id) { chosen.push_back(id); });
    ASSERT_TRUE(icon.has_value()) << icon.error();

    const auto items = desktop.wait_for_items(1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["title"], "Zumi Store");
    EXPECT_EQ(items[0]["status"], "Active");
    // The picture is written as a PNG named after the icon, inside the folder given to the desktop
    // as the theme path.
    const std::filesystem::path picture_folder = items[0]["icon_theme_path"].get<std::string>();
    EXPECT_TRUE(std::filesystem::exists(picture_folder /
                                        (items[0]["icon_name"].get<std::string>() + ".png")));

    const auto menu = desktop.request({{"cmd", "menu"}});
    ASSERT_EQ(menu["entries"].size(), 2u) << menu.dump();
    EXPECT_EQ(menu["entries"][0]["label"], "Ouvrir Zumi Store");
    EXPECT_EQ(menu["entries"][1]["label"], "Quitter");

    // Clicked in the reverse of menu order, so an id matched by position instead of by label would
    // fail.
    for (const auto& [label, id] :
         {std::pair{"Quitter", "tray-quit"}, std::pair{"Ouvrir Zumi Store", "tray-open"}}) {
        chosen.clear();
        EXPECT_EQ(desktop.request({{"cmd", "click"}, {"label", label}}),
                  (nlohmann::json{{"ok", true}}));
        // The click reaches the handler through the main loop, so the loop runs until a choice
        // arrives.
        EXPECT_TRUE(run_loop_until([&] { return !chosen.empty(); })) << label;
        EXPECT_EQ(chosen, std::vector<std::string>{id});
    }

    // Dropping the icon deletes the picture folder.
    icon->reset();
    EXPECT_FALSE(std::filesystem::exists(picture_folder));
}

// The indicator library registers once; when that registration is lost (or never made, as when
// the library sees the watcher before its own bus connection), the icon registers again.
TEST_F(AyatanaTrayTest, AnIconTheWatcherLostIsRegisteredAgain) {
    // The fake desktop is set to lose the first item registered, so the item only shows up if the
    // icon registers a second time.
    FakeDesktop desktop({.lose_first_item = true});
    ASSERT_TRUE(desktop.ready());
    auto icon = tray.create_icon(store_tray({red_square()}), [](const std::string&) {});
    ASSERT_TRUE(icon.has_value()) << icon.error();

    const auto items = desktop.wait_for_items(1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["title"], "Zumi Store");
    EXPECT_EQ(items[0]["status"], "Active");
    EXPECT_EQ(desktop.request({{"cmd", "menu"}})["entries"].size(), 2u);
}

TEST_F(AyatanaTrayTest, EverySizeOfThePictureIsOffered) {
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready());
    // The sizes are given out of order: 16, 48, 24.
    auto icon = tray.create_icon(store_tray({red_square(16), red_square(48), red_square(24)}),
                                 [](const std::string&) {});
    ASSERT_TRUE(icon.has_value()) << icon.error();
    const auto items = desktop.wait_for_items(1);
    ASSERT_EQ(items.size(), 1u);
    const std::filesystem::path folder = items[0]["icon_theme_path"].get<std::string>();
    const std::string file = items[0]["icon_name"].get<std::string>() + ".png";
    // A theme of the sizes, for a desktop that looks a size up; the largest at the top.
    for (int size : {16, 24, 48}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(picture_width(folder / "hicolor" / name / "apps" / file), size) << name;
    }
    // The picture at the top of the folder is the largest one, 48, whatever the order given.
    EXPECT_EQ(picture_width(folder / file), 48);
    GtkIconTheme* theme = gtk_icon_theme_new();
    // The search path is emptied first, so only the item's folder can answer the lookups below.
    gtk_icon_theme_set_search_path(theme, nullptr, 0);
    gtk_icon_theme_append_search_path(theme, folder.c_str());
    gtk_icon_theme_set_custom_theme(theme, "hicolor");
    for (int size : {16, 24, 48}) {
        GtkIconInfo* found = gtk_icon_theme_lookup_icon(
            theme, items[0]["icon_name"].get<std::string>().c_str(), size, GtkIconLookupFlags{});
        ASSERT_NE(found, nullptr) << size;
        EXPECT_EQ(gtk_icon_info_get_base_size(found), size);
        g_object_unref(found);
    }
    g_object_unref(theme);
}

TEST_F(AyatanaTrayTest, WithoutAPictureShowsAGenericIcon) {
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready());
    auto icon = tray.create_icon(store_tray({}), [](const std::string&) {});
    ASSERT_TRUE(icon.has_value()) << icon.error();
    const auto items = desktop.wait_for_items(1);
    ASSERT_EQ(items.size(), 1u);
    // With no pictures, the item names a generic icon instead of a written file.
    EXPECT_EQ(items[0]["icon_name"], "application-x-executable");
}

TEST_F(AyatanaTrayTest, RefusesAPictureWithoutPixels) {
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready());
    Icon broken = red_square();
    // One byte short: 15 bytes for a 2 × 2 picture that needs 16.
    broken.rgba.pop_back();
    // A single bad picture among good ones makes the whole icon fail.
    auto icon = tray.create_icon(store_tray({red_square(), broken}), [](const std::string&) {});
    EXPECT_FALSE(icon.has_value());
}

}  // namespace
}  // namespace zumi::shell
