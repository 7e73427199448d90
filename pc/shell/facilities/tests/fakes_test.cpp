/*
 * Checks that the test fakes of the tray, folder picker, opener, desktop notifications and engine
 * suspension behave as the real facilities do. The tray routes menu choices by id, the picker
 * cancels by default, the opener keeps the scope rule, and suspension counts its calls. Each test
 * builds its own fake and reads back what it recorded.
 */
#include <gtest/gtest.h>

#include "shell/facilities/fakes/fake_desktop_notifications.hpp"
#include "shell/facilities/fakes/fake_engine_suspension.hpp"
#include "shell/facilities/fakes/fake_folder_picker.hpp"
#include "shell/facilities/fakes/fake_opener.hpp"
#include "shell/facilities/fakes/fake_tray.hpp"

namespace zumi::shell {
namespace {

// Two menu entries and no pictures; the tests choose entries by their ids.
TraySpec store_tray() {
    return {.id = "zumi-store",
            .tooltip = "Zumi Store",
            .menu = {{"tray-open", "Ouvrir Zumi Store"}, {"tray-quit", "Quitter"}},
            .icons = {}};
}

TEST(FakeTray, ChoosingAMenuEntryReachesTheHandler) {
    FakeTray tray;
    std::vector<std::string> chosen;
    auto icon =
        tray.create_icon(store_tray(), [&](const std::string& id) { chosen.push_back(id); });
    ASSERT_TRUE(icon.has_value());
    EXPECT_TRUE(tray.has_icon());
    EXPECT_EQ(tray.spec()->tooltip, "Zumi Store");

    // choose returns true only for an id present in the menu. The handler gets the ids in the
    // order chosen, and an unknown id never reaches it.
    EXPECT_TRUE(tray.choose("tray-quit"));
    EXPECT_TRUE(tray.choose("tray-open"));
    EXPECT_FALSE(tray.choose("tray-settings"));
    EXPECT_EQ(chosen, (std::vector<std::string>{"tray-quit", "tray-open"}));

    // Resetting the handle that create_icon returned takes the icon away; after that no choice
    // reaches the handler.
    icon->reset();
    EXPECT_FALSE(tray.has_icon());
    EXPECT_FALSE(tray.choose("tray-open"));
}

TEST(FakeTray, RefusesLikeADesktopWithoutTray) {
    FakeTray tray;
    // The message given here comes back unchanged as the error, the same text
    // check_status_notifier_host gives for a watcher without a host.
    tray.make_unavailable("no status notifier host is registered");
    auto icon = tray.create_icon(store_tray(), [](const std::string&) {});
    ASSERT_FALSE(icon.has_value());
    EXPECT_EQ(icon.error(), "no status notifier host is registered");
    EXPECT_FALSE(tray.has_icon());
}

TEST(FakeFolderPicker, CancelsUnlessToldWhatToAnswer) {
    FakeFolderPicker picker;
    // The answer covers one pick only; the second pick gets std::nullopt, as if cancelled.
    picker.answer_next("/home/rova/Jeux");
    std::vector<PickedFolder> answers;
    const auto record = [&](PickedFolder folder) { answers.push_back(folder); };

    picker.pick_folder({.title = "Dossier d'installation", .start_folder = "/home/rova"}, record);
    picker.pick_folder({.title = "Encore", .start_folder = std::nullopt}, record);

    EXPECT_EQ(answers, (std::vector<PickedFolder>{"/home/rova/Jeux", std::nullopt}));
    // Both requests are recorded, each with the title and start folder it carried.
    ASSERT_EQ(picker.requests().size(), 2u);
    EXPECT_EQ(picker.requests()[0].title, "Dossier d'installation");
    EXPECT_EQ(picker.requests()[0].start_folder, "/home/rova");
}

TEST(FakeOpener, OpensWhatTheRealOneWouldAndRefusesTheRest) {
    FakeOpener opener;
    EXPECT_TRUE(opener.open_url("https://zumi.example/jeux/lemur").has_value());
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)"}) {
        auto result = opener.open_url(refused);
        ASSERT_FALSE(result.has_value()) << refused;
        EXPECT_EQ(result.error(), kOpenerScopeRefusal);
    }
    // mailto addresses are in scope, so this failure comes from fail_with and not from the scope
    // rule.
    opener.fail_with("no browser");
    EXPECT_EQ(opener.open_url("mailto:aide@zumi.example").error(), "no browser");
    // Only the address that was opened is recorded; refused and failed ones are not.
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://zumi.example/jeux/lemur"});
}

TEST(FakeDesktopNotifications, RecordsTitleAndBody) {
    FakeDesktopNotifications notifications;
    notifications.show("Lemur Run est en promotion", "1 500 Ar au lieu de 2 500 Ar");
    EXPECT_EQ(notifications.shown(),
              (std::vector<FakeDesktopNotifications::Shown>{
                  {"Lemur Run est en promotion", "1 500 Ar au lieu de 2 500 Ar"}}));
}

TEST(FakeEngineSuspension, CountsEveryCall) {
    FakeEngineSuspension engine;
    // Each suspend is counted: two suspend calls give a count of 2, although the state changed
    // only once.
    engine.set_suspended(true);
    engine.set_suspended(true);
    EXPECT_TRUE(engine.suspended());
    engine.set_suspended(false);
    EXPECT_FALSE(engine.suspended());
    EXPECT_EQ(engine.suspend_count(), 2u);
    EXPECT_EQ(engine.resume_count(), 1u);
}

}  // namespace
}  // namespace zumi::shell
