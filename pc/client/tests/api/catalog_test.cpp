/*
 * Tests list_games, which sends a plain GET for /api/v1/games and answers either the list written
 * back as the client's full JSON or a single ErrorCode. A ScriptedServer plays one answer per
 * case. The client is built directly with a two-second connect timeout and the user agent the
 * request test checks. Body faults, non-2xx statuses (even with a code body) and late or endless
 * bodies all give api_error. A reset before the head, a head that comes too late, or no answer at
 * all gives api_unreachable.
 */
#include "client/src/api/catalog.hpp"

#include <gtest/gtest.h>

#include <string>

#include "testkit/scripted_server.hpp"

#include "client/tests/error_code.hpp"
#include "common/runtime/tests/eventually.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;

constexpr auto kTimeout = 1000ms;  // stands for the 8 seconds
// A delay well under kTimeout, so the head still arrives within the bound.
constexpr auto kEarly = 100ms;
constexpr auto kLate = testing::kPatience;  // far beyond the bound

// The game as the server sends it: an undashed upper-case id and only the required members.
// kGameWritten is what list_games makes of it, with the id in lower-case dashed form and every
// optional member at its default, in the writer's fixed order.
const std::string kGame =
    R"({"id":"3F2A9C1E7B4D4E8A9C610D5E2B7A4F10","slug":"zebu-run","title":"Zebu Run",)"
    R"("short_description":"Court.","price_mga":0,"platforms":["android"]})";
const std::string kGameWritten =
    R"({"id":"3f2a9c1e-7b4d-4e8a-9c61-0d5e2b7a4f10","slug":"zebu-run","title":"Zebu Run",)"
    R"("short_description":"Court.","price_mga":0,"cover_url":null,"platforms":["android"],)"
    R"("studio":"","description":"","genres":[],"icon_url":null,"screenshots":[],"version":"",)"
    R"("download":null,"studio_slug":"","tags":[],"old_price_mga":null,"made_in_mg":false,)"
    R"("rating":0.0,"rating_count":0,"features":[],"languages":[],"age_rating":"",)"
    R"("release_date":null,"updated":"","size":0,"requirements":null,"android":null,)"
    R"("popularity":0,"featured_rank":null,"demo":false,"sale_ends_at":null})";

// Builds the HttpClient directly and dereferences the result. The connect timeout of two seconds
// is separate from the per-request kTimeout.
ApiClient make_client(std::string base_url) {
    return {.http = *http::HttpClient::create({.user_agent = "ZumiStore/0.1.0",
                                               .connect_timeout = 2s}),
            .base_url = std::move(base_url)};
}

// `server` is declared before `client`, because the client's initializer reads server.url().
class ListGamesTest : public ::testing::Test {
  protected:
    ScriptedServer server;
    ApiClient client = make_client(server.url());
};

// Unknown members are skipped even when unrepresentable: "score":1e400 is accepted. The same
// number in `rating` is refused. Unlike api_request_json, any error status gives api_error here,
// even when its body carries a code.
TEST_F(ListGamesTest, AnswersTheListOrOneCode) {
    using Result = std::expected<std::string, ErrorCode>;
    using testing::code;
    // Returns a valid game whose text ends with `members`. Each case thus appends one member to
    // test: a second "title" for the duplicate case, or an override such as "platforms".
    const auto bad = [](const std::string& members) {
        return R"({"id":"3f2a9c1e-7b4d-4e8a-9c61-0d5e2b7a4f10","slug":"s","title":"t",)"
               R"("short_description":"d","price_mga":1,"platforms":[])" +
               members + "}";
    };
    const struct {
        std::string name;
        Script answer;
        Result result;
    } cases[] = {
        {"empty list", reply(200, "[]"), "[]"},
        {"list in blanks", reply(200, "\r\n [" + kGame + "," + kGame + "]\n"),
         "[" + kGameWritten + "," + kGameWritten + "]"},
        {"list in pieces",
         Script()
             .head(200, {{"Transfer-Encoding", "chunked"}})
             .chunk("[" + kGame.substr(0, 20))
             .pause(20ms)
             .chunk(kGame.substr(20) + "]")
             .last_chunk(),
         "[" + kGameWritten + "]"},
        {"203 list", reply(203, "[]"), "[]"},
        {"one bad platform", reply(200, "[" + kGame + "," + bad(R"(,"platforms":["linux"])") + "]"),
         code(Error::api_error)},
        {"one duplicate member", reply(200, "[" + bad(R"(,"title":"t")") + "]"), code(Error::api_error)},
        {"one integer with a fraction", reply(200, "[" + bad(R"(,"size":1.0)") + "]"),
         code(Error::api_error)},
        {"an unknown member beyond any float",
         reply(200, "[" + kGame.substr(0, kGame.size() - 1) + R"(,"score":1e400}])"),
         "[" + kGameWritten + "]"},
        {"one rating beyond any float", reply(200, "[" + bad(R"(,"rating":1e400)") + "]"),
         code(Error::api_error)},
        {"a game without title",
         reply(200, R"([{"id":"3f2a9c1e-7b4d-4e8a-9c61-0d5e2b7a4f10","slug":"s",)"
                    R"("short_description":"d","price_mga":1,"platforms":[]}])"),
         code(Error::api_error)},
        {"byte-order mark", reply(200, "\xEF\xBB\xBF[]"), code(Error::api_error)},
        {"text after the list", reply(200, "[] []"), code(Error::api_error)},
        {"trailing comma", reply(200, "[" + kGame + ",]"), code(Error::api_error)},
        {"object", reply(200, R"({"games":[]})"), code(Error::api_error)},
        {"null", reply(200, "null"), code(Error::api_error)},
        {"empty body", reply(200), code(Error::api_error)},
        {"204", reply(204), code(Error::api_error)},
        {"404 with an error body", reply(404, R"({"code":"not_found"})"), code(Error::api_error)},
        {"500 with an error body", reply(500, R"({"code":"maintenance"})"), code(Error::api_error)},
        {"401 with an error body", reply(401, R"({"code":"unauthorized"})"), code(Error::api_error)},
        {"error status, body never ends",
         Script().head(503, {{"Content-Length", "100"}}).send("{").stall(), code(Error::api_error)},
        {"body cut short", Script().head(200, {{"Content-Length", "10"}}).send("[").close(),
         code(Error::api_error)},
        {"list without end",
         Script().head(200, {{"Transfer-Encoding", "chunked"}}).endless("2\r\n[[\r\n"),
         code(Error::api_error)},
        {"connection reset before the head", Script().reset(), code(Error::api_unreachable)},
        {"head late", Script().pause(kLate).then(reply(200, "[]")), code(Error::api_unreachable)},
        {"nothing ever", Script().stall(), code(Error::api_unreachable)},
        {"head in time, body late",
         Script()
             .pause(kEarly)
             .head(200, {{"Content-Length", "2"}})
             .send("[")
             .pause(kLate)
             .send("]"),
         code(Error::api_error)},
    };
    // Each `once` registration serves exactly one request, so every list_games call receives its
    // own case's answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("GET", "/api/v1/games", c.answer);
        EXPECT_EQ(list_games(client, kTimeout), c.result);
    }
}

// One call must make one request: a GET with no Authorization header and no body.
TEST_F(ListGamesTest, SendsAPlainGetWithoutToken) {
    server.on("GET", "/api/v1/games", reply(200, "[]"));
    ASSERT_EQ(list_games(client, kTimeout), "[]");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/api/v1/games");
    EXPECT_EQ(requests[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(requests[0].header("User-Agent"), "ZumiStore/0.1.0");
    EXPECT_EQ(requests[0].body, "");
}

// The base is used verbatim. A base ending in '/' yields the target "//api/v1/games", and a base
// of "/store" prefixes the path.
TEST_F(ListGamesTest, PutsThePathAfterTheBaseAsItIs) {
    client.base_url = server.url("/");
    server.on("GET", "//api/v1/games", reply(200, "[]"));
    EXPECT_EQ(list_games(client, kTimeout), "[]");
    client.base_url = server.url("/store");
    server.on("GET", "/store/api/v1/games", reply(200, "[]"));
    EXPECT_EQ(list_games(client, kTimeout), "[]");
}

// No listener on port 1, a string that isn't a URL, and an ftp scheme all end as api_unreachable.
TEST(ListGames, UnreachableWithoutServerOrUsableUrl) {
    for (const std::string base : {"http://127.0.0.1:1", "pas une adresse", "ftp://127.0.0.1"}) {
        SCOPED_TRACE(base);
        const ApiClient client = make_client(base);
        EXPECT_EQ(list_games(client, kTimeout), std::unexpected(Error::api_unreachable));
    }
}

}  // namespace
}  // namespace zumi
