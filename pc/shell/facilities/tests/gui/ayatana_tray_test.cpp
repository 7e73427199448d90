#include "shell/facilities/ayatana_tray.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_desktop.hpp"
#include "main_loop.hpp"

namespace zumi::shell {
namespace {

using testing::FakeDesktop;
using testing::run_loop_until;

TraySpec store_tray(std::optional<Icon> icon) {
    return {.id = "com.zumi.store",
            .tooltip = "Zumi Store",
            .menu = {{"tray-open", "Ouvrir Zumi Store"}, {"tray-quit", "Quitter"}},
            .icon = std::move(icon)};
}

Icon red_square() {
    Icon image{.width = 2, .height = 2, .rgba = {}};
    for (int i = 0; i < 4; ++i) image.rgba.insert(image.rgba.end(), {255, 0, 0, 255});
    return image;
}

class AyatanaTrayTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::require_gtk(); }
    AyatanaTray tray;
};

TEST_F(AyatanaTrayTest, IsUnavailableWithoutAStatusNotifierHost) {
    struct Case {
        FakeDesktop::Options desktop;
        const char* reason;
    };
    const Case cases[] = {
        {{.watcher = false, .host = false, .notifications = true},
         "no status notifier watcher (org.kde.StatusNotifierWatcher) on the session bus"},
        {{.watcher = true, .host = false, .notifications = true},
         "no status notifier host is registered"},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop(c.desktop);
        ASSERT_TRUE(desktop.ready());
        auto icon = tray.create_icon(store_tray(std::nullopt), [](const std::string&) {});
        ASSERT_FALSE(icon.has_value()) << c.reason;
        EXPECT_EQ(icon.error(), c.reason);
    }
}

TEST_F(AyatanaTrayTest, MenuEntriesChosenOnTheDesktopReachTheHandler) {
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready());
    std::vector<std::string> chosen;
    auto icon = tray.create_icon(store_tray(red_square()),
                                 [&](const std::string& id) { chosen.push_back(id); });
    ASSERT_TRUE(icon.has_value()) << icon.error();

    const auto items = desktop.wait_for_items(1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["title"], "Zumi Store");
    EXPECT_EQ(items[0]["status"], "Active");
    const std::filesystem::path picture_folder = items[0]["icon_theme_path"].get<std::string>();
    EXPECT_TRUE(std::filesystem::exists(picture_folder /
                                        (items[0]["icon_name"].get<std::string>() + ".png")));

    const auto menu = desktop.request({{"cmd", "menu"}});
    ASSERT_EQ(menu["entries"].size(), 2u) << menu.dump();
    EXPECT_EQ(menu["entries"][0]["label"], "Ouvrir Zumi Store");
    EXPECT_EQ(menu["entries"][1]["label"], "Quitter");

    for (const auto& [label, id] :
         {std::pair{"Quitter", "tray-quit"}, std::pair{"Ouvrir Zumi Store", "tray-open"}}) {
        chosen.clear();
        EXPECT_EQ(desktop.request({{"cmd", "click"}, {"label", label}}),
                  (nlohmann::json{{"ok", true}}));
        EXPECT_TRUE(run_loop_until([&] { return !chosen.empty(); })) << label;
        EXPECT_EQ(chosen, std::vector<std::string>{id});
    }

    icon->reset();
    EXPECT_FALSE(std::filesystem::exists(picture_folder));
}

TEST_F(AyatanaTrayTest, WithoutAPictureShowsAGenericIcon) {
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready());
    auto icon = tray.create_icon(store_tray(std::nullopt), [](const std::string&) {});
    ASSERT_TRUE(icon.has_value()) << icon.error();
    const auto items = desktop.wait_for_items(1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["icon_name"], "application-x-executable");
}

TEST_F(AyatanaTrayTest, RefusesAPictureWithoutPixels) {
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready());
    Icon broken = red_square();
    broken.rgba.pop_back();
    auto icon = tray.create_icon(store_tray(broken), [](const std::string&) {});
    EXPECT_FALSE(icon.has_value());
}

}  // namespace
}  // namespace zumi::shell
