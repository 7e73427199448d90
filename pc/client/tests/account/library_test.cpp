/*
 * Tests the account library calls against a scripted local HTTP server: account_library fetches
 * the owned games and account_acquire buys one, each sending the bearer token stored in a
 * temporary data home. Each table case queues one scripted reply, calls the function, then
 * inspects the last recorded request. The expected string is the JSON the client re-emits after
 * strict parsing, not the server's raw body. Calls with no stored session, or with an unreachable
 * base URL, are checked to fail without a successful exchange.
 */
#include "client/src/account/library.hpp"

#include <gtest/gtest.h>

#include "client/src/api/session_file.hpp"
#include "client/tests/account_test_support.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using testing::code;
using testing::DataHome;
using testing::kPageUser;
using testing::kServerUser;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;

using Answer = std::expected<std::string, ErrorCode>;

class LibraryTest : public ::testing::Test {
  protected:
    ScriptedServer server;
    DataHome home;
    // Members are built in declaration order, so server must stay above client, whose base URL is
    // taken from server.url().
    ApiClient client = testing::make_client(server.url());
};

// A minimal entry with only the members the server must send; kEntryForPage is the same entry as
// the client re-emits it, with playtime_minutes defaulted to 0 and last_played_at to null.
constexpr std::string_view kEntry =
    R"({"slug":"lemur-quest","title":"Lemur Quest","price_paid_mga":15000,)"
    R"("acquired_at":"2026-02-01"})";
constexpr std::string_view kEntryForPage =
    R"({"slug":"lemur-quest","title":"Lemur Quest","price_paid_mga":15000,)"
    R"("acquired_at":"2026-02-01","playtime_minutes":0,"last_played_at":null})";

// kEntry with its closing brace replaced by `extra` members.
std::string entry_with(std::string_view extra) {
    std::string entry(kEntry);
    // Dropping the closing brace lets `extra`, which starts with its own comma, be spliced in;
    // entry_with(R"(,"x":1)") gives kEntry ending in ,"x":1}.
    entry.pop_back();
    return entry + std::string(extra) + "}";
}

TEST_F(LibraryTest, ListsTheOwnedGamesStrictly) {
    struct Case {
        std::string name;
        Script answer;
        Answer expected;
    };
    // The output always has the fixed member order. price_paid_mga reaches the 64-bit minimum,
    // while playtime_minutes stops at 2147483647 and one more fails. A fractional price, a missing
    // or repeated member, a null element or playtime, a non-list, trailing text or a 204 all give
    // api_error. An error body's code passes through.
    const Case cases[] = {
        {"empty list", reply(200, " [ ]\n"), "[]"},
        {"defaults", reply(200, "[" + std::string(kEntry) + "]"),
         "[" + std::string(kEntryForPage) + "]"},
        {"every member, any order, extras dropped, server's order",
         reply(200, R"([{"last_played_at":"2026-02-03","playtime_minutes":2147483647,"x":{"y":1},)"
                    R"("acquired_at":"b","price_paid_mga":-9223372036854775808,"title":"T2",)"
                    R"("slug":"s2"},)" +
                        std::string(kEntry) + "]"),
         R"([{"slug":"s2","title":"T2","price_paid_mga":-9223372036854775808,"acquired_at":"b",)"
         R"("playtime_minutes":2147483647,"last_played_at":"2026-02-03"},)" +
             std::string(kEntryForPage) + "]"},
        {"last_played_at null", reply(200, "[" + entry_with(R"(,"last_played_at":null)") + "]"),
         "[" + std::string(kEntryForPage) + "]"},
        {"playtime null", reply(200, "[" + entry_with(R"(,"playtime_minutes":null)") + "]"),
         code(Error::api_error)},
        {"playtime beyond 32 bits",
         reply(200, "[" + entry_with(R"(,"playtime_minutes":2147483648)") + "]"), code(Error::api_error)},
        {"price with a fraction",
         reply(200, R"([{"slug":"s","title":"t","price_paid_mga":1500.0,"acquired_at":"a"}])"),
         code(Error::api_error)},
        {"no title", reply(200, R"([{"slug":"s","price_paid_mga":1,"acquired_at":"a"}])"),
         code(Error::api_error)},
        {"slug twice", reply(200, "[" + entry_with(R"(,"slug":"lemur-quest")") + "]"),
         code(Error::api_error)},
        {"an element that is null", reply(200, "[" + std::string(kEntry) + ",null]"),
         code(Error::api_error)},
        {"an object instead of the list", reply(200, std::string(kEntry)), code(Error::api_error)},
        {"text after the list", reply(200, "[] []"), code(Error::api_error)},
        {"204", reply(204), code(Error::api_error)},
        {"error body", reply(503, R"({"code":"maintenance"})"), code("maintenance")},
    };
    home.write_session("tok-l");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("GET", "/api/v1/me/library", c.answer);
        EXPECT_EQ(account_library(client, home.env()), c.expected);
        // requests() accumulates across cases, so back() is the request made by this iteration's
        // call.
        auto request = server.requests().back();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/api/v1/me/library");
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-l");
        EXPECT_EQ(request.body, "");
    }
}

TEST_F(LibraryTest, AcquiresOneGameAndAnswersTheUpdatedUser) {
    struct Case {
        std::string name;
        Script answer;
        Answer expected;
    };
    // A 201 carrying the server's user is answered with the client's page form of that user. 402
    // passes the server's code through, while 401 maps to Error::unauthorized. Neither a 204 nor a
    // non-object body is accepted as a user.
    const Case cases[] = {
        {"201 user", reply(201, std::string(kServerUser)), std::string(kPageUser)},
        {"refused", reply(402, R"({"code":"insufficient_balance"})"), code("insufficient_balance")},
        {"unauthorized", reply(401, R"({"code":"unauthorized"})"), code(Error::unauthorized)},
        {"204", reply(204), code(Error::api_error)},
        {"not a user", reply(200, "[]"), code(Error::api_error)},
    };
    home.write_session("tok-a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("POST", "/api/v1/me/library", c.answer);
        EXPECT_EQ(account_acquire(client, "tana-2099", home.env()), c.expected);
        auto request = server.requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/api/v1/me/library");
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-a");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.body, R"({"slug":"tana-2099"})");
    }
    EXPECT_EQ(load_session_token(home.env()), "tok-a") << "a refused token does not sign out";
}

TEST_F(LibraryTest, SignedOutSendsNothingAndNoServerIsUnreachable) {
    // No session has been written yet, so both calls must fail as unauthorized without touching
    // the network, as the empty request log confirms.
    EXPECT_EQ(account_library(client, home.env()), code(Error::unauthorized));
    EXPECT_EQ(account_acquire(client, "x", home.env()), code(Error::unauthorized));
    EXPECT_TRUE(server.requests().empty());

    home.write_session("tok");
    // Only the base URL changes, so the failure comes from the connection itself and not from a
    // missing token.
    client.base_url = testing::kUnreachableBase;
    EXPECT_EQ(account_library(client, home.env()), code(Error::api_unreachable));
    EXPECT_EQ(account_acquire(client, "x", home.env()), code(Error::api_unreachable));
}

}  // namespace
}  // namespace zumi
