/*
 * Tests presence_offline, which sends one DELETE for this computer's presence using the token it
 * is given. The tests check that exactly one request goes out whatever the answer. They also check
 * that the call returns within its bound when the server stalls, answers late or cannot be
 * reached.
 */
#include "client/src/social/presence_loop.hpp"

#include <gtest/gtest.h>

#include "client/tests/account_test_support.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using testkit::reply;
using testkit::Script;

// Bounds the tests give the call: the tests' patience for answers that come, and a short one with
// a margin for a busy machine, for a server that never answers in time.
using testing::kPatience;
constexpr auto kShortBound = 200ms;
constexpr auto kMargin = 5s;

TEST(PresenceOffline, SendsOneDeleteForThisComputerWhateverTheAnswer) {
    testkit::ScriptedServer server;
    const ApiClient client = testing::make_client(server.url());
    for (const Script& answer : {reply(204), reply(401, R"({"code":"unauthorized"})")}) {
        server.once("DELETE", "/api/v1/me/presence/pc", answer);
        const std::size_t sent = server.requests().size();
        presence_offline(client, "tok-p", kPatience);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), sent + 1);
        EXPECT_EQ(requests.back().method, "DELETE");
        EXPECT_EQ(requests.back().target, "/api/v1/me/presence/pc");
        EXPECT_EQ(requests.back().header("Authorization"), "Bearer tok-p");
        EXPECT_EQ(requests.back().body, "");
    }
    // The bound used outside these tests is three seconds.
    EXPECT_EQ(kPresenceOfflineBound, 3s);
}

TEST(PresenceOffline, WaitsNoLongerThanItsBound) {
    testkit::ScriptedServer server;
    struct Case {
        std::string name;
        Script answer;
    };
    const Case cases[] = {
        {"silent", Script().stall()},
        {"answers long after the bound", Script().pause(kPatience).then(reply(204))},
    };
    const ApiClient client = testing::make_client(server.url());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("DELETE", "/api/v1/me/presence/pc", c.answer);
        const auto start = std::chrono::steady_clock::now();
        presence_offline(client, "tok-p", kShortBound);
        // kMargin only absorbs scheduling delay. A call that waited for the late answer would run
        // until the kPatience pause ended.
        EXPECT_LT(std::chrono::steady_clock::now() - start, kShortBound + kMargin);
    }
    // Without a reachable server too.
    ApiClient unreachable = client;
    unreachable.base_url = testing::kUnreachableBase;
    const auto start = std::chrono::steady_clock::now();
    presence_offline(unreachable, "tok-p", kShortBound);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kShortBound + kMargin);
}

}  // namespace
}  // namespace zumi
