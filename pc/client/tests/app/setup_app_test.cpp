/*
 * Tests setup_app, the startup hook. From the roaming folder it loads the download limit and the
 * close-to-tray setting into app state. It creates the tray icon from the application's pictures,
 * routes tray menu choices to on_tray_menu, hands the icon to keep_tray_icon and starts the
 * background tasks once. If the tray fails, a French message goes to standard error, no
 * close-to-tray setting is registered and everything else still runs.
 */
#include "client/src/app/setup_app.hpp"

#include <gtest/gtest.h>

#include "client/config/app_icon.hpp"
#include "client/config/client_context.hpp"
#include "client/src/downloads/download_rate.hpp"
#include "client/src/app/settings_commands.hpp"
#include "client/src/app/tray_setting.hpp"
#include "client/tests/client_folders.hpp"
#include "common/files/tests/hostile_files.hpp"
#include "shell/facilities/fakes/fake_tray.hpp"
#include "shell/testing/bare_app.hpp"

namespace zumi {
namespace {

class SetupAppTest : public ::testing::Test {
  protected:
    void seed(std::string_view name, std::string_view contents) const {
        std::filesystem::create_directories(folders.roaming_data());
        testing::write_file(folders.roaming_data() / name, contents);
    }

    // Runs the hook; gives what it wrote to standard error.
    std::string setup() {
        ::testing::internal::CaptureStderr();
        // Each callback only records what it receives, so the tests can check what the hook
        // called.
        setup_app(app.app(),
                  ClientSetup{
                      .on_tray_menu = [this](const std::string& id) { chosen.push_back(id); },
                      .keep_tray_icon = [this](auto icon) { kept = std::move(icon); },
                      .start_background_tasks = [this](App&) { ++background_starts; },
                      .env = folders.env(),
                  });
        return ::testing::internal::GetCapturedStderr();
    }

    testing::ClientFolders folders;
    testing::BareApp app;
    // A fake tray that tests can make unavailable, inspect for its icon and spec, and drive by
    // choosing menu entries.
    std::shared_ptr<shell::FakeTray> tray = std::make_shared<shell::FakeTray>();
    std::unique_ptr<shell::TrayIcon> kept;
    std::vector<std::string> chosen;
    int background_starts = 0;
};

TEST_F(SetupAppTest, WithATrayBothSettingsAreLoadedAndTheIconIsKept) {
    seed("download-limit.json", "20000\n");
    seed("close-to-tray.json", "false");
    app.facility<shell::Tray>(tray);
    app.context(client::client_context(AssetTable()));
    // An empty capture means the hook wrote nothing to standard error when everything worked.
    EXPECT_EQ(setup(), "");
    ASSERT_NE(app.app().state<DownloadRate>(), nullptr);
    EXPECT_EQ(download_limit(*app.app().state<DownloadRate>()), 20000u);
    EXPECT_EQ(read_close_to_tray(app.app().state<CloseToTraySetting>()), false);
    EXPECT_NE(kept, nullptr);
    EXPECT_TRUE(tray->has_icon());
    // The tray shows the application's own pictures, every size of them.
    ASSERT_EQ(tray->spec()->icons.size(), client::app_icon_sizes.size());
    for (std::size_t i = 0; i < client::app_icon_sizes.size(); ++i) {
        EXPECT_EQ(tray->spec()->icons[i].width, client::app_icon_sizes[i]);
    }
    // Choosing a tray entry reaches the on_tray_menu callback given to setup_app.
    ASSERT_TRUE(tray->choose("tray-quit"));
    EXPECT_EQ(chosen, std::vector<std::string>{"tray-quit"});
    EXPECT_EQ(background_starts, 1);
}

TEST_F(SetupAppTest, SettingsThatAreFifosDoNotHoldTheStartAndGiveTheDefaults) {
    for (const char* name : {"download-limit.json", "close-to-tray.json"}) {
        ASSERT_TRUE(testing::make_hostile(folders.roaming_data() / name, testing::Hostile::fifo));
    }
    app.facility<shell::Tray>(tray);
    app.context(client::client_context(AssetTable()));
    // within_patience gives nothing if setup blocks. An empty string means it ended in time and
    // printed nothing.
    ASSERT_EQ(testing::within_patience([this] { return setup(); }), std::optional<std::string>(""));
    EXPECT_EQ(download_limit(*app.app().state<DownloadRate>()), 0u);
    EXPECT_EQ(read_close_to_tray(app.app().state<CloseToTraySetting>()), true);
    EXPECT_EQ(background_starts, 1);
}

TEST_F(SetupAppTest, AFailingTrayLeavesNoCloseToTraySettingAndTheRestRuns) {
    seed("close-to-tray.json", "false");
    tray->make_unavailable("no status-notifier watcher");
    app.facility<shell::Tray>(tray);
    // The printed message is the fixed French prefix followed by the tray's own reason.
    EXPECT_EQ(setup(), "Zone de notification indisponible : no status-notifier watcher\n");
    // Without a tray the close-to-tray setting is not registered at all, but the download rate
    // still is.
    EXPECT_EQ(app.app().state<CloseToTraySetting>(), nullptr);
    ASSERT_NE(app.app().state<DownloadRate>(), nullptr);
    EXPECT_EQ(download_limit(*app.app().state<DownloadRate>()), 0u);
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(background_starts, 1);
}

TEST_F(SetupAppTest, ASecondRegistrationKeepsTheFirstValue) {
    app.facility<shell::Tray>(tray);
    DownloadRate earlier;
    earlier.bucket->value.rate_bps = 30000;
    // A value the app already manages keeps its place. Its rate of 30000 wins over the 20000 in
    // the file.
    app.app().manage(earlier);
    seed("download-limit.json", "20000");
    setup();
    EXPECT_EQ(download_limit(*app.app().state<DownloadRate>()), 30000u);
}

}  // namespace
}  // namespace zumi
