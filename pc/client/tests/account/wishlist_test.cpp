/*
 * Tests the wishlist calls against a scripted local server. account_wish adds or removes one game
 * by putting or deleting its path, and account_wishlist_sync sends a list of slugs and re-emits
 * the server's list. Each call reads the stored session token first, and account_wish also checks
 * the slug before it goes into the path. Successful single changes answer the JSON text "null".
 */
#include "client/src/account/wishlist.hpp"

#include <gtest/gtest.h>

#include "client/tests/account_test_support.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using testing::code;
using testing::DataHome;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;

using Answer = std::expected<std::string, ErrorCode>;

class WishlistTest : public ::testing::Test {
  protected:
    ScriptedServer server;
    DataHome home;
    // server is declared before client, so server.url() is ready when client is initialized.
    ApiClient client = testing::make_client(server.url());
};

TEST_F(WishlistTest, WishingPutsAndUnwishingDeletesTheGamesPath) {
    // "*" lets this one route answer both the PUT and the DELETE.
    server.on("*", "/api/v1/me/wishlist/baobab-legends-2", reply(204));
    home.write_session("tok-w");
    EXPECT_EQ(account_wish(client, "baobab-legends-2", true, home.env()), "null");
    EXPECT_EQ(account_wish(client, "baobab-legends-2", false, home.env()), "null");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[1].method, "DELETE");
    for (const auto& request : requests) {
        EXPECT_EQ(request.target, "/api/v1/me/wishlist/baobab-legends-2");
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-w");
        // Neither request carries a body, so no Content-Type header is sent.
        EXPECT_FALSE(request.header("Content-Type"));
        EXPECT_EQ(request.body, "");
    }
}

TEST_F(WishlistTest, AnswersNullOnlyForAnAnswerThatCarriesNothing) {
    struct Case {
        std::string name;
        Script answer;
        Answer expected;
    };
    // Only a 204, or a 200 whose body is JSON null with whitespace allowed around it, counts as
    // success. An empty 200 body or any other JSON value is api_error. An error status passes a
    // JSON body's code through, and falls back to api_error when the body is not JSON.
    const Case cases[] = {
        {"204", reply(204), "null"},
        {"200 null", reply(200, " null\n"), "null"},
        {"200 empty", reply(200), code(Error::api_error)},
        {"200 object", reply(200, "{}"), code(Error::api_error)},
        {"error body", reply(404, R"({"code":"game_not_found"})"), code("game_not_found")},
        {"500 HTML", reply(500, "<html>"), code(Error::api_error)},
    };
    home.write_session("tok");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("PUT", "/api/v1/me/wishlist/nosy-drift", c.answer);
        EXPECT_EQ(account_wish(client, "nosy-drift", true, home.env()), c.expected);
    }
}

TEST_F(WishlistTest, ASlugOutsideTheRuleNeverReachesThePath) {
    home.write_session("tok");
    // Each slug is empty or holds a slash, query or fragment mark, space, percent, dot,
    // upper-case, non-ASCII or NUL character. The length argument keeps the embedded NUL, which
    // the plain literal alone would cut off.
    const std::string invalid[] = {
        "../../auth/logout",   "", "a/b", "a?b=1", "a#b", "Lemur", "a b", "%2e%2e", "lémur", "a.b",
        std::string("a\0b", 3)};
    for (const std::string& slug : invalid) {
        SCOPED_TRACE(slug);
        EXPECT_EQ(account_wish(client, slug, true, home.env()), code("invalid_slug"));
        EXPECT_EQ(account_wish(client, slug, false, home.env()), code("invalid_slug"));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WishlistTest, SyncSendsTheSlugsAsGivenAndReadsTheServersList) {
    struct Case {
        std::string name;
        std::vector<std::string> slugs;
        std::string body;
        Script answer;
        Answer expected;
    };
    // Sync does not validate or deduplicate, so slugs go out verbatim and in order, even "Any
    // Text/?". The server's elements are re-emitted as slug then added_at, with extras dropped. A
    // missing or null added_at, or a non-object element, gives api_error.
    const Case cases[] = {
        {"empty list",
         {},
         R"({"slugs":[]})",
         reply(200, R"([{"slug":"a","added_at":"t1"},{"x":[1],"added_at":"t2","slug":"b"}])"),
         R"([{"slug":"a","added_at":"t1"},{"slug":"b","added_at":"t2"}])"},
        {"duplicates kept in order",
         {"b", "a", "b", "Any Text/?"},
         R"({"slugs":["b","a","b","Any Text/?"]})",
         reply(200, "[]"),
         "[]"},
        {"an element without added_at",
         {"a"},
         R"({"slugs":["a"]})",
         reply(200, R"([{"slug":"a"}])"),
         code(Error::api_error)},
        {"added_at null",
         {"a"},
         R"({"slugs":["a"]})",
         reply(200, R"([{"slug":"a","added_at":null}])"),
         code(Error::api_error)},
        {"an element that is a string",
         {"a"},
         R"({"slugs":["a"]})",
         reply(200, R"(["a"])"),
         code(Error::api_error)},
        {"204", {"a"}, R"({"slugs":["a"]})", reply(204), code(Error::api_error)},
        {"error body",
         {"a"},
         R"({"slugs":["a"]})",
         reply(422, R"({"code":"too_many"})"),
         code("too_many")},
    };
    home.write_session("tok-s");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("POST", "/api/v1/me/wishlist", c.answer);
        EXPECT_EQ(account_wishlist_sync(client, c.slugs, home.env()), c.expected);
        auto request = server.requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/api/v1/me/wishlist");
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-s");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.body, c.body);
    }
}

TEST_F(WishlistTest, SignedOutSendsNothingWhateverTheArgumentsAndNoServerIsUnreachable) {
    EXPECT_EQ(account_wish(client, "ok", true, home.env()), code(Error::unauthorized));
    // The session check comes before slug validation, so "../bad" is refused as unauthorized
    // rather than invalid_slug.
    EXPECT_EQ(account_wish(client, "../bad", false, home.env()), code(Error::unauthorized));
    EXPECT_EQ(account_wishlist_sync(client, {"a"}, home.env()), code(Error::unauthorized));
    EXPECT_TRUE(server.requests().empty());

    home.write_session("tok");
    // With a token present, only the unreachable base remains to fail, and both calls report
    // api_unreachable.
    client.base_url = testing::kUnreachableBase;
    EXPECT_EQ(account_wish(client, "ok", true, home.env()), code(Error::api_unreachable));
    EXPECT_EQ(account_wishlist_sync(client, {"a"}, home.env()), code(Error::api_unreachable));
}

}  // namespace
}  // namespace zumi
