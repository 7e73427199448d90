/*
 * Tests dispatch_live_event, which turns one stream event into an event for the page's sink and,
 * for a pushed notification, a desktop toast unless the main window is in the foreground. Each
 * test drives it through the fixture with a recording sink and fake notifications.
 */
#include "client/src/social/live_dispatch.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/tests/recording_sink.hpp"
#include "shell/facilities/fakes/fake_desktop_notifications.hpp"

namespace zumi {
namespace {

using Event = std::pair<std::string, std::string>;
using Shown = shell::FakeDesktopNotifications::Shown;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LiveDispatchTest : public ::testing::Test {
  protected:
    void dispatch(std::string name, std::optional<std::string> data) {
        dispatch_live_event({std::move(name), std::move(data)},
                            {sink, notifications, in_foreground});
    }

    testing::RecordingSink sink;
    shell::FakeDesktopNotifications notifications;
    bool foreground = false;
    int foreground_queries = 0;
    // Counts its calls, so a test can show the foreground is not asked when no toast is due.
    std::function<bool()> in_foreground = [this] {
        ++foreground_queries;
        return foreground;
    };
};

// Written compactly with sorted members, as the page event carries it.
const std::string kPushedPurchase =
    R"({"notification":{"data":{"title":"Baolina Cup"},"kind":"purchase","push":true},"unread":2})";

TEST_F(LiveDispatchTest, FriendsEventsCarryNullWhateverTheirData) {
    // Only the exact name friends maps to a friends event, and its payload is null whatever its
    // data.
    dispatch("friends", R"({"x":1})");
    dispatch("friends", std::nullopt);
    EXPECT_THAT(sink.events(), ElementsAre(Event{"friends", "null"}, Event{"friends", "null"}));
}

TEST_F(LiveDispatchTest, OtherEventsForwardTheirDataAsParsed) {
    dispatch("message", R"( {"unread":3} )");
    dispatch("notification", "[]");
    // Names are case-sensitive: "Friends" is handled like any other name. Data is parsed and
    // re-dumped compactly, so the spaces around {"unread":3} are lost.
    dispatch("Friends", "{\n}");
    EXPECT_THAT(sink.events(),
                ElementsAre(Event{"notifications", R"({"unread":3})"}, Event{"notifications", "[]"},
                            Event{"notifications", "{}"}));
    EXPECT_THAT(notifications.shown(), IsEmpty());
}

TEST_F(LiveDispatchTest, NothingWithoutDataOrWithDataThatIsNotJson) {
    dispatch("message", std::nullopt);
    // JSON with unquoted keys fails to parse and so is dropped like missing data.
    dispatch("message", "{unread:1}");
    dispatch("message", "");
    EXPECT_THAT(sink.events(), IsEmpty());
}

TEST_F(LiveDispatchTest, APushedNotificationShowsAToastOutsideTheForeground) {
    dispatch("message", kPushedPurchase);
    EXPECT_THAT(sink.events(), ElementsAre(Event{"notifications", kPushedPurchase}));
    // Title and body follow from the purchase kind and the title in the notification's data.
    EXPECT_THAT(notifications.shown(), ElementsAre(Shown{"Baolina Cup est dans ta bibliothèque",
                                                         "Prêt à installer dans Zumi Store."}));
}

TEST_F(LiveDispatchTest, NoToastWhileTheWindowIsInTheForeground) {
    foreground = true;
    dispatch("message", kPushedPurchase);
    EXPECT_THAT(sink.events(), ElementsAre(Event{"notifications", kPushedPurchase}));
    EXPECT_THAT(notifications.shown(), IsEmpty());
}

TEST_F(LiveDispatchTest, NoToastUnlessPushIsTrueInAReadableRecord) {
    for (const char* data : {
             R"({"notification":{"push":"true","kind":"purchase"}})",
             R"({"notification":{"push":false}})",
             R"({"notification":null})",
             R"({"unread":1})",
             R"({"notification":{"push":true},"notification":{"push":true}})",
             R"([{"notification":{"push":true}}])",
             R"("text")",
         }) {
        dispatch("message", data);
    }
    // All seven records still reach the sink; none passes the push check, and the foreground is
    // never queried, so that check comes first.
    EXPECT_EQ(sink.events().size(), 7u);
    EXPECT_THAT(notifications.shown(), IsEmpty());
    EXPECT_EQ(foreground_queries, 0);
}

}  // namespace
}  // namespace zumi
