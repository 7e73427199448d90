/*
 * Tests the event side. EventTarget::from_json reads a page's target, and SubscriptionTable keeps
 * subscriptions by event name and picks those an emission reaches. delivery_script turns an event,
 * its payload and the reached subscriptions into a script for the page. Reached subscriptions come
 * back in the order they were added.
 */
#include "shell/events.hpp"

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Reduces reached subscriptions to their handler numbers, in order, so results compare as plain
// lists.
std::vector<std::uint64_t> handlers(const std::vector<const Subscription*>& reached) {
    std::vector<std::uint64_t> out;
    for (const auto* s : reached) out.push_back(s->handler);
    return out;
}

TEST(Events, TargetsReadFromThePage) {
    // A target is an object whose kind is Any, AnyLabel or Window, and the last two need a label.
    // Each error text names what was expected.
    const std::pair<const char*, std::expected<EventTarget, std::string>> cases[] = {
        {R"({"kind":"Any"})", EventTarget{}},
        {R"({"kind":"AnyLabel","label":"main"})", EventTarget{EventTarget::Kind::AnyLabel, "main"}},
        {R"({"kind":"Window","label":"main"})", EventTarget{EventTarget::Kind::Window, "main"}},
        {R"({"kind":"Window"})", std::unexpected("a target label")},
        {R"({"kind":"Webview","label":"main"})",
         std::unexpected("a target kind of Any, AnyLabel or Window")},
        {R"({"label":"main"})", std::unexpected("a target kind")},
        {R"("main")", std::unexpected("an event target object")},
    };
    for (const auto& [text, want] : cases) {
        const Json value = Json::parse(text);
        const auto got = EventTarget::from_json(&value);
        ASSERT_EQ(got.has_value(), want.has_value()) << text;
        if (got) {
            EXPECT_EQ(got->kind, want->kind) << text;
            EXPECT_EQ(got->label, want->label) << text;
        } else {
            EXPECT_EQ(got.error(), want.error()) << text;
        }
    }
    // A missing target, given as a null pointer, reads as Any.
    EXPECT_EQ(EventTarget::from_json(nullptr)->kind, EventTarget::Kind::Any);
}

TEST(Events, EmissionsReachTheirTargets) {
    SubscriptionTable table;
    table.add("game-progress", {EventTarget::Kind::Any, ""}, 1);
    table.add("zumi://resize", {EventTarget::Kind::Window, "main"}, 2);
    table.add("zumi://resize", {EventTarget::Kind::AnyLabel, "main"}, 3);
    table.add("zumi://resize", {EventTarget::Kind::Window, "other"}, 4);
    table.add("zumi://resize", {EventTarget::Kind::Any, ""}, 5);
    table.add("game-progress", {EventTarget::Kind::Any, ""}, 6);

    // With no label every subscription of the event is reached. With a label, Window and AnyLabel
    // subscriptions must carry that label while Any ones always match, e.g. other reaches only 4
    // and 5.
    EXPECT_EQ(handlers(table.reached("game-progress", std::nullopt)),
              (std::vector<std::uint64_t>{1, 6}));
    EXPECT_EQ(handlers(table.reached("zumi://resize", std::nullopt)),
              (std::vector<std::uint64_t>{2, 3, 4, 5}));
    EXPECT_EQ(handlers(table.reached("zumi://resize", "main")),
              (std::vector<std::uint64_t>{2, 3, 5}));
    EXPECT_EQ(handlers(table.reached("zumi://resize", "other")),
              (std::vector<std::uint64_t>{4, 5}));
    EXPECT_TRUE(table.reached("friends", std::nullopt).empty());
}

TEST(Events, UnsubscribingNeedsTheEventAndTheId) {
    SubscriptionTable table;
    // add returns a distinct id per subscription, and remove also needs the event name, so
    // removing first under notifications changes nothing.
    const auto first = table.add("friends", {}, 1);
    const auto second = table.add("friends", {}, 2);
    EXPECT_NE(first, second);
    table.remove("notifications", first);
    EXPECT_EQ(table.reached("friends", std::nullopt).size(), 2u);
    table.remove("friends", first);
    EXPECT_EQ(handlers(table.reached("friends", std::nullopt)), (std::vector<std::uint64_t>{2}));
}

TEST(Events, DeliveryScriptEscapesEverythingItCarries) {
    SubscriptionTable table;
    table.add("notifications", {}, 7);
    const auto script =
        delivery_script("notifications", script_json(Json{{"title", "Salut </script>\u2028 é"}}),
                        table.reached("notifications", std::nullopt));
    EXPECT_EQ(
        script,
        R"(window.__zumiDeliver("notifications",{"title":"Salut </script>\u2028 \u00e9"},[[7,1]]);)");
}

}  // namespace
}  // namespace zumi
