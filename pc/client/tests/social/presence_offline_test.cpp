#include "client/src/social/presence_loop.hpp"

#include <gtest/gtest.h>

#include "client/tests/account_test_support.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using testkit::reply;
using testkit::Script;

TEST(PresenceOffline, SendsOneDeleteForThisComputerAndWaitsNoLongerThanItsBound) {
    testkit::ScriptedServer server;
    ApiClient client = testing::make_client(server.url());
    constexpr auto kBound = 200ms;
    struct Case {
        std::string name;
        Script answer;
    };
    const Case cases[] = {
        {"accepted", reply(204)},
        {"refused", reply(401, R"({"code":"unauthorized"})")},
        {"silent", Script().stall()},
        {"answers late", Script().pause(kBound * 3).then(reply(204))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("DELETE", "/api/v1/me/presence/pc", c.answer);
        const auto start = std::chrono::steady_clock::now();
        presence_offline(client, "tok-p", kBound);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kBound + 2s);
        auto request = server.requests().back();
        EXPECT_EQ(request.method, "DELETE");
        EXPECT_EQ(request.target, "/api/v1/me/presence/pc");
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-p");
        EXPECT_EQ(request.body, "");
    }
    // Without a reachable server it still returns within its bound, and nothing goes elsewhere.
    client.base_url = testing::kUnreachableBase;
    const std::size_t sent = server.requests().size();
    const auto start = std::chrono::steady_clock::now();
    presence_offline(client, "tok-p", kBound);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kBound + 2s);
    EXPECT_EQ(server.requests().size(), sent);
    EXPECT_EQ(kPresenceOfflineBound, 3s);
}

}  // namespace
}  // namespace zumi
