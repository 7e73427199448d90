/*
 * Tests WindowBehaviour, which reacts to close requests, resizes and tray menu choices through
 * three callbacks. They find the main window, read the close-to-tray setting and exit. A close
 * with close-to-tray on hides the window and suspends its engine. A minimise suspends the engine
 * once, and a restore resumes it once. "tray-open" brings the window forward and resumes the
 * engine only once the window is no longer minimised. "tray-quit" exits with code 0.
 */
#include "client/src/app/window_behaviour.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/src/app/tray_icon.hpp"
#include "shell/facilities/fakes/fake_engine_suspension.hpp"
#include "shell/facilities/fakes/fake_tray.hpp"

namespace zumi {
namespace {

// A main window that records what was asked of it, with a fake engine.
class FakeMainWindow final : public MainWindow {
  public:
    // Records the call and fails without hiding when can_hide is false, so tests can check the
    // fallback.
    bool hide() override {
        calls.push_back("hide");
        if (!can_hide) return false;
        visible = false;
        return true;
    }
    void bring_forward() override {
        calls.push_back("bring_forward");
        visible = true;
        // The window stays minimised only when restored_later is set, imitating a desktop that
        // reports the restore after the request.
        minimized = minimized && restored_later;
    }
    bool is_minimized() const override { return minimized; }
    void set_engine_suspended(bool suspended) override { engine.set_suspended(suspended); }

    std::vector<std::string> calls;
    bool visible = true;
    bool minimized = false;
    bool can_hide = true;
    bool restored_later = false;  // a desktop that reports the restore after the request
    shell::FakeEngineSuspension engine;
};

class WindowBehaviourTest : public ::testing::Test {
  protected:
    // The lambdas capture this and read members declared after behaviour. That works because they
    // run only after construction has finished.
    WindowBehaviour behaviour{{
        .main_window = [this]() -> MainWindow* { return window_exists ? &window : nullptr; },
        .close_to_tray = [this] { return close_to_tray; },
        .exit = [this](int code) { exit_codes.push_back(code); },
    }};
    FakeMainWindow window;
    bool window_exists = true;
    // An error is allowed here as well as true and false. The tests expect an error to act like
    // false.
    std::expected<bool, ErrorCode> close_to_tray = true;
    std::vector<int> exit_codes;
};

TEST_F(WindowBehaviourTest, ClosingWithCloseToTrayHidesAndSuspendsThenTheMenuBringsItBack) {
    EXPECT_TRUE(behaviour.on_close_requested());  // the close is prevented
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(window.engine.suspended());
    EXPECT_EQ(window.engine.suspend_count(), 1u);

    behaviour.on_tray_menu_event("tray-open");
    EXPECT_TRUE(window.visible);
    EXPECT_FALSE(window.engine.suspended());
    EXPECT_EQ(window.engine.resume_count(), 1u);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"hide", "bring_forward"}));
}

TEST_F(WindowBehaviourTest, ClosingWithoutCloseToTrayLetsTheWindowClose) {
    for (std::expected<bool, ErrorCode> setting :
         {std::expected<bool, ErrorCode>(false),
          std::expected<bool, ErrorCode>(std::unexpected(Error::tray_unavailable))}) {
        close_to_tray = setting;
        EXPECT_FALSE(behaviour.on_close_requested());
    }
    // When hiding fails, the close is allowed and the engine is never suspended.
    window.can_hide = false;
    close_to_tray = true;
    EXPECT_FALSE(behaviour.on_close_requested());
    EXPECT_EQ(window.engine.suspend_count(), 0u);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"hide"}));
}

TEST_F(WindowBehaviourTest, MinimisingSuspendsOnceAndRestoringResumes) {
    window.minimized = true;
    // Two resizes while minimised still suspend only once, and two resizes after the restore
    // resume only once.
    behaviour.on_resized();
    behaviour.on_resized();
    EXPECT_EQ(window.engine.suspend_count(), 1u);
    window.minimized = false;
    behaviour.on_resized();
    behaviour.on_resized();
    EXPECT_EQ(window.engine.resume_count(), 1u);
    EXPECT_FALSE(window.engine.suspended());
}

TEST_F(WindowBehaviourTest, OpeningAShownWindowCallsNoEngineButStillBringsItForward) {
    // When the window was never hidden or minimised, there is nothing to resume, but it is still
    // brought forward.
    behaviour.on_tray_menu_event("tray-open");
    EXPECT_EQ(window.engine.suspend_count() + window.engine.resume_count(), 0u);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"bring_forward"}));
}

TEST_F(WindowBehaviourTest, OpeningAMinimisedWindowWakesTheEngineOnlyOnceItIsRestored) {
    window.minimized = true;
    behaviour.on_resized();
    // The window is still minimised right after bring_forward, so the engine stays suspended until
    // the resize that shows the restore.
    window.restored_later = true;
    behaviour.on_tray_menu_event("tray-open");
    EXPECT_TRUE(window.engine.suspended());
    window.minimized = false;
    behaviour.on_resized();
    EXPECT_FALSE(window.engine.suspended());

    window.minimized = true;
    behaviour.on_resized();
    // When the restore is reported at once, "tray-open" resumes the engine straight away.
    window.restored_later = false;
    behaviour.on_tray_menu_event("tray-open");
    EXPECT_FALSE(window.engine.suspended());
}

TEST_F(WindowBehaviourTest, QuitEndsWithCodeZeroAndOtherEntriesDoNothing) {
    behaviour.on_tray_menu_event("tray-other");
    // Unknown ids and the empty id neither touch the window nor exit.
    behaviour.on_tray_menu_event("");
    EXPECT_TRUE(exit_codes.empty());
    EXPECT_TRUE(window.calls.empty());
    behaviour.on_tray_menu_event("tray-quit");
    EXPECT_EQ(exit_codes, std::vector<int>{0});
}

TEST_F(WindowBehaviourTest, WithoutAMainWindowNothingHappens) {
    window_exists = false;
    behaviour.on_tray_menu_event("tray-open");
    behaviour.on_resized();
    // Without a main window, a close is not prevented and nothing is called on the window.
    EXPECT_FALSE(behaviour.on_close_requested());
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(WindowBehaviourTest, TheTrayMenuReachesTheBehaviour) {
    shell::FakeTray tray;
    const std::vector<Icon> pictures = {{2, 1, std::vector<std::uint8_t>(8, 255)},
                                        {4, 2, std::vector<std::uint8_t>(32, 255)}};
    // The callback passes menu ids to the behaviour, joining the tray to it the way the client
    // does.
    auto icon = create_client_tray_icon(
        &tray, pictures, [this](const std::string& id) { behaviour.on_tray_menu_event(id); });
    ASSERT_TRUE(icon);
    const auto& spec = *tray.spec();
    EXPECT_EQ(spec.tooltip, "Zumi Store");
    ASSERT_EQ(spec.menu.size(), 2u);
    EXPECT_EQ(spec.menu[0].id, "tray-open");
    EXPECT_EQ(spec.menu[0].text, "Ouvrir Zumi Store");
    EXPECT_EQ(spec.menu[1].id, "tray-quit");
    EXPECT_EQ(spec.menu[1].text, "Quitter");
    ASSERT_EQ(spec.icons.size(), 2u);
    EXPECT_EQ(spec.icons[0].width, 2);
    EXPECT_EQ(spec.icons[1].width, 4);

    behaviour.on_close_requested();
    ASSERT_TRUE(tray.choose("tray-open"));
    EXPECT_TRUE(window.visible);
    ASSERT_TRUE(tray.choose("tray-quit"));
    EXPECT_EQ(exit_codes, std::vector<int>{0});

    // A null tray and an unavailable tray both give text errors, and the tray's own reason is
    // passed through unchanged.
    EXPECT_EQ(create_client_tray_icon(nullptr, {}, {}).error(),
              "no tray on this desktop");
    tray.make_unavailable("no watcher");
    EXPECT_EQ(create_client_tray_icon(&tray, {}, {}).error(), "no watcher");
}

}  // namespace
}  // namespace zumi
