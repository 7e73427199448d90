/*
 * Checks the notifications facility against a fake notification server. The body is escaped only
 * for a server that declares body-markup, while the summary and application name pass unchanged.
 * show works from a worker thread, and on a desktop without a server it does not stall the main
 * loop.
 */
#include "shell/facilities/libnotify_notifications.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "fake_desktop.hpp"
#include "gtk_poster.hpp"
#include "main_loop.hpp"

namespace zumi::shell {
namespace {

using testing::FakeDesktop;
using testing::gtk_poster;
using testing::run_loop_until;

class LibnotifyNotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::require_gtk(); }
    LibnotifyNotifications notifications{"Zumi Store", gtk_poster()};
};

TEST_F(LibnotifyNotificationsTest, EscapesTheBodyOnlyForServersThatReadMarkup) {
    struct Case {
        std::vector<std::string> caps;
        const char* expected_body;
    };
    const Case cases[] = {
        {{"body", "body-markup"}, "Tom &amp; Jerry &lt;b&gt;gratuit&lt;/b&gt;"},
        {{"body"}, "Tom & Jerry <b>gratuit</b>"},
    };
    for (const Case& c : cases) {
        // A fresh desktop for each case, with its capabilities set before the notification is
        // shown.
        FakeDesktop desktop;
        ASSERT_TRUE(desktop.ready());
        ASSERT_EQ(desktop.request({{"cmd", "set_caps"}, {"caps", c.caps}}),
                  (nlohmann::json{{"ok", true}}));
        notifications.show("Tom & Jerry <3", "Tom & Jerry <b>gratuit</b>");
        const auto shown = desktop.wait_for_notifications(1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["summary"], "Tom & Jerry <3");
        EXPECT_EQ(shown[0]["body"], c.expected_body);
        EXPECT_EQ(shown[0]["app_name"], "Zumi Store");
    }
}

TEST_F(LibnotifyNotificationsTest, ShowsFromAWorkerThread) {
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready());
    // show is called on another thread, and the test then waits on the main thread for the server
    // to receive it.
    std::thread([&] { notifications.show("Nouveau jeu de Studio Fady", "Lemur Run"); }).join();
    const auto shown = desktop.wait_for_notifications(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["summary"], "Nouveau jeu de Studio Fady");
    EXPECT_EQ(shown[0]["body"], "Lemur Run");
}

TEST_F(LibnotifyNotificationsTest, WithoutAServerNothingHappens) {
    FakeDesktop desktop({.watcher = true, .notifications = false});
    ASSERT_TRUE(desktop.ready());
    bool later = false;
    notifications.show("Message de l'équipe", "Bonjour");
    // Posted after show: once the loop runs it, show has returned and the loop has gone on without
    // a server.
    gtk_poster()([&] { later = true; });
    EXPECT_TRUE(run_loop_until([&] { return later; }));
}

}  // namespace
}  // namespace zumi::shell
