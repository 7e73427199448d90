/*
 * Tests the two notification calls against a scripted server: account_notifications fetches a
 * page, and account_notifications_read marks entries read. The fixture's page and mark_read
 * wrappers pass the signed-in state from folders.env(). Each test then reads back
 * server.requests() to check the method, target, body and bearer header that went out. sign_in
 * must come before a call, because without it nothing is sent and the call fails with
 * unauthorized.
 */
#include "client/src/social/notifications_list.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "client/tests/client_folders.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using ::testing::Optional;
using testkit::reply;
using testkit::ScriptedServer;

using Answer = std::expected<nlohmann::json, ErrorCode>;

class NotificationsListTest : public ::testing::Test {
  protected:
    Answer page(std::optional<std::int64_t> before) {
        return account_notifications(client, before, folders.env());
    }
    Answer mark_read(const std::optional<std::vector<std::int64_t>>& ids) {
        return account_notifications_read(client, ids, folders.env());
    }

    testing::ClientFolders folders;
    ScriptedServer server;
    // The client talks to the scripted server's address, so every request the tests make shows up
    // in server.requests().
    ApiClient client{.http = *http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}), .base_url = server.url()};
};

// The page path always asks for 20 items. before is appended exactly as given, so 0, negative
// values and both 64-bit extremes appear in full, and nullopt leaves it out. Each case is checked
// twice, once as the built path and once as the target the server saw, in the same order.
TEST_F(NotificationsListTest, AsksForPagesOfTwentyBeforeTheCursor) {
    folders.sign_in("tok");
    server.on("GET", "/api/v1/me/notifications", reply(200, R"({"items":[],"unread":0})"));
    struct Case {
        std::optional<std::int64_t> before;
        std::string target;
    };
    const Case cases[] = {
        {std::nullopt, "/api/v1/me/notifications?limit=20"},
        {0, "/api/v1/me/notifications?limit=20&before=0"},
        {-7, "/api/v1/me/notifications?limit=20&before=-7"},
        {120, "/api/v1/me/notifications?limit=20&before=120"},
        {std::numeric_limits<std::int64_t>::max(),
         "/api/v1/me/notifications?limit=20&before=9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(),
         "/api/v1/me/notifications?limit=20&before=-9223372036854775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notifications_page_path(c.before), c.target);
        EXPECT_EQ(page(c.before), nlohmann::json::parse(R"({"items":[],"unread":0})"));
    }
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(requests[i].method, "GET");
        EXPECT_EQ(requests[i].target, cases[i].target);
        // A page fetch carries no body.
        EXPECT_EQ(requests[i].body, "");
        EXPECT_THAT(requests[i].header("Authorization"), Optional(std::string_view("Bearer tok")));
    }
}

// The ids go out in the caller's order, not sorted. An empty vector stays an empty array, and
// nullopt is sent as a null ids member.
TEST_F(NotificationsListTest, MarksTheGivenIdsInTheirOrderOrAll) {
    folders.sign_in("tok");
    server.on("POST", "/api/v1/me/notifications/read", reply(200, R"({"unread":3})"));
    struct Case {
        std::optional<std::vector<std::int64_t>> ids;
        std::string body;
    };
    const Case cases[] = {
        {std::vector<std::int64_t>{3, 1, 2}, R"({"ids":[3,1,2]})"},
        {std::vector<std::int64_t>{}, R"({"ids":[]})"},
        {std::vector<std::int64_t>{-1, std::numeric_limits<std::int64_t>::max()},
         R"({"ids":[-1,9223372036854775807]})"},
        {std::nullopt, R"({"ids":null})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mark_read(c.ids), nlohmann::json::parse(R"({"unread":3})"));
    }
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(requests[i].target, "/api/v1/me/notifications/read");
        EXPECT_EQ(requests[i].body, cases[i].body);
        EXPECT_THAT(requests[i].header("Content-Type"),
                    Optional(std::string_view("application/json")));
        EXPECT_THAT(requests[i].header("Authorization"), Optional(std::string_view("Bearer tok")));
    }
}

// Without sign_in there is no session, so both calls return unauthorized before any request
// reaches the server.
TEST_F(NotificationsListTest, SignedOutSendsNothing) {
    EXPECT_EQ(page(std::nullopt), std::unexpected(Error::unauthorized));
    EXPECT_EQ(mark_read(std::nullopt), std::unexpected(Error::unauthorized));
    EXPECT_TRUE(server.requests().empty());
}

// once queues a single answer for any method on that path. A 204 with no body comes back as a JSON
// null. A 200 whose body does not parse becomes api_error, and a 401 becomes unauthorized.
TEST_F(NotificationsListTest, PassesAnswersAndErrorsOn) {
    folders.sign_in("tok");
    server.once("*", "/api/v1/me/notifications", reply(204));
    server.once("*", "/api/v1/me/notifications/read", reply(204));
    EXPECT_EQ(page(std::nullopt), nlohmann::json(nullptr));
    EXPECT_EQ(mark_read(std::nullopt), nlohmann::json(nullptr));

    server.once("*", "/api/v1/me/notifications", reply(200, "not json"));
    server.once("*", "/api/v1/me/notifications/read", reply(401, R"({"code":"unauthorized"})"));
    EXPECT_EQ(page(std::nullopt), std::unexpected(Error::api_error));
    EXPECT_EQ(mark_read(std::nullopt), std::unexpected(Error::unauthorized));
    // Neither command signs the user out.
    EXPECT_TRUE(std::filesystem::exists(folders.local_data() / "session.json"));
}

}  // namespace
}  // namespace zumi
