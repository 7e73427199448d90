/*
 * Checks the API client against a scripted local HTTP server. Each test registers answers on a
 * ScriptedServer, sends requests through api_request_json, api_request_status or the typed
 * api_request, and compares the outcome with a value or an ErrorCode. The fixture creates the
 * server first and then a client aimed at its URL. The cases cover how status and body become a
 * value or a code, the shape of outgoing requests, how the base URL is used, tokens that can't be
 * a header, redirect limits, TLS failure, and reading answers into records through json::Fields.
 */
#include "client/src/api/api_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "testkit/scripted_server.hpp"

#include "client/tests/error_code.hpp"
#include "common/runtime/tests/eventually.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using http::Method;
using ::testing::Optional;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;

// Builds the program's real HTTP client. It differs from the shared helper in the support header
// by taking the base URL by value and moving it in.
ApiClient make_client(std::string base_url) {
    auto http = build_http_client();
    EXPECT_TRUE(http);
    return {.http = *http, .base_url = std::move(base_url)};
}

// An environment that holds the API's variable only, set to `value` or unset.
Environment api_url_environment(std::optional<std::string> value) {
    // The lambda captures `value` by copy, so the environment stays valid after the argument is
    // gone. Every other variable name reads as unset, so api_base_url sees only kApiUrlVariable.
    return [value](const char* name) {
        return std::strcmp(name, kApiUrlVariable) == 0 ? value : std::nullopt;
    };
}

// A bound that prompt answers keep even on a busy machine, and late parts far beyond it.
constexpr auto kShortTimeout = 1s;
// kLate reuses the shared patience bound, so each late part arrives long after the one-second
// kShortTimeout has passed.
constexpr auto kLate = testing::kPatience;

// Members are built in declaration order. `server` must therefore be declared before `client`,
// because the client's initializer reads server.url().
class ApiClientTest : public ::testing::Test {
  protected:
    ScriptedServer server;
    ApiClient client = make_client(server.url());
};

// The table pins down the contract. A 2xx answer with exactly one JSON value, optionally
// surrounded by blanks, gives that value to api_request_json. api_request_status accepts only null
// or an empty 204. A 204 reads as null even when it carries a body. An error status whose body has
// a single string "code" gives that code, and any other error body gives api_error. A head that
// never comes in time gives api_unreachable. A head in time whose body is late or cut short gives
// api_error.
TEST_F(ApiClientTest, MapsEveryAnswerToAValueOrACode) {
    using Json = std::expected<nlohmann::json, ErrorCode>;
    using Status = std::expected<void, ErrorCode>;
    using testing::code;
    // `json` and `status` hold the expected results of the two calls made on the same answer.
    struct Case {
        std::string name;
        Script answer;
        Json json;
        Status status;
    };
    const Case cases[] = {
        {"200 empty", reply(200), code(Error::api_error), code(Error::api_error)},
        {"200 null LF", reply(200, "null\n"), nullptr, {}},
        {"200 null in blanks", reply(200, " \t\r\nnull \r\n"), nullptr, {}},
        {"200 object", reply(200, R"({"b":1,"a":[true]})"),
         nlohmann::json::parse(R"({"a":[true],"b":1})"), code(Error::api_error)},
        {"201 array", reply(201, "[]"), nlohmann::json::array(), code(Error::api_error)},
        {"200 byte-order mark", reply(200, "\xEF\xBB\xBFnull"), code(Error::api_error), code(Error::api_error)},
        {"200 text after", reply(200, "null x"), code(Error::api_error), code(Error::api_error)},
        {"200 two values", reply(200, "1 2"), code(Error::api_error), code(Error::api_error)},
        {"200 cut short", Script().head(200, {{"Content-Length", "10"}}).send("nul").close(),
         code(Error::api_error), code(Error::api_error)},
        {"204 empty", reply(204), nullptr, {}},
        {"204 with a body",
         Script().send("HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\nhello"),
         nullptr,
         {}},
        {"401 unauthorized", reply(401, R"({"code":"unauthorized"})"), code("unauthorized"),
         code("unauthorized")},
        {"404 other code", reply(404, R"({"message":"?","code":"game_not_found"})"),
         code("game_not_found"), code("game_not_found")},
        {"409 code and blanks", reply(409, "{\"code\":\"owned\"}\n "), code("owned"),
         code("owned")},
        {"500 HTML", reply(500, "<html>oops</html>"), code(Error::api_error), code(Error::api_error)},
        {"400 code twice", reply(400, R"({"code":"a","code":"b"})"), code(Error::api_error),
         code(Error::api_error)},
        {"400 code a number", reply(400, R"({"code":1})"), code(Error::api_error), code(Error::api_error)},
        {"400 no code", reply(400, R"({"error":"x"})"), code(Error::api_error), code(Error::api_error)},
        {"400 text after", reply(400, R"({"code":"a"} x)"), code(Error::api_error), code(Error::api_error)},
        {"500 cut short", Script().head(500, {{"Content-Length", "20"}}).send("{\"code\"").close(),
         code(Error::api_error), code(Error::api_error)},
        {"302 going nowhere", reply(302), code(Error::api_error), code(Error::api_error)},
        {"head late", Script().pause(kLate).then(reply(200, "null")), code(Error::api_unreachable),
         code(Error::api_unreachable)},
        {"no answer", Script().stall(), code(Error::api_unreachable), code(Error::api_unreachable)},
        {"closed at once", Script().close(), code(Error::api_unreachable), code(Error::api_unreachable)},
        {"body late",
         Script().head(200, {{"Content-Length", "4"}}).send("nu").pause(kLate).send("ll"),
         code(Error::api_error), code(Error::api_error)},
        {"error body late",
         Script()
             .head(401, {{"Content-Length", "24"}})
             .send("{\"code\":")
             .pause(kLate)
             .send("\"unauthorized\"}"),
         code(Error::api_error), code(Error::api_error)},
    };
    // All answers are registered first, each under its own numbered path. Both calls in the next
    // loop hit the same path, so each path is registered with `on`.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        server.on("*", "/case/" + std::to_string(i), cases[i].answer);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::string path = "/case/" + std::to_string(i);
        // Both calls pass no token and no body, with the one-second bound. The "200 object" case
        // passes even though its members come in another order, because nlohmann::json compares
        // objects by key, not by order.
        EXPECT_EQ(api_request_json(client, {}, Method::get, path, {}, kShortTimeout), c.json);
        EXPECT_EQ(api_request_status(client, {}, Method::get, path, {}, kShortTimeout), c.status);
    }
}

// A body without end, in pieces of 16 KiB.
Script endless_body(int status) {
    // Each piece is one chunk whose hex size line "4000" means 16384 bytes of spaces. `endless`
    // repeats the piece, so the body never finishes and only the client's size cap can stop the
    // read.
    return Script()
        .head(status, {{"Transfer-Encoding", "chunked"}})
        .endless("4000\r\n" + std::string(0x4000, ' ') + "\r\n");
}

// The test tries both a success status and an error status, since the client reads the body in
// either case, as a JSON value or as an error code.
TEST_F(ApiClientTest, AnAnswerWithoutEndIsAnErrorOnceItOutgrowsTheCap) {
    for (int status : {200, 500}) {
        SCOPED_TRACE(status);
        // Uses `once` so that each loop pass registers exactly one answer for its one request.
        server.once("GET", "/endless", endless_body(status));
        // A bound far beyond the test's length: only the size cap can end these.
        EXPECT_EQ(api_request_json(client, {}, Method::get, "/endless", {}, 120s),
                  std::unexpected(Error::api_error));
    }
}

// A token becomes "Bearer <token>" in Authorization. A JSON body is sent as application/json with
// its keys in sorted order. An empty token or body sends neither the header nor any body bytes.
TEST_F(ApiClientTest, FormsTheRequestFromBaseTokenAndBody) {
    server.on("*", "/api/v1/me/presence", reply(204));
    nlohmann::json body = {{"source", "pc"}, {"game", nullptr}, {"away", false}};
    // The PUT sends token tok-1 and a body. The DELETE passes an empty token and an empty body.
    ASSERT_TRUE(api_request_status(client, "tok-1", Method::put, "/api/v1/me/presence", body));
    ASSERT_TRUE(api_request_status(client, {}, Method::del, "/api/v1/me/presence", {}));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].target, "/api/v1/me/presence");
    EXPECT_THAT(requests[0].header("Authorization"), Optional(std::string_view("Bearer tok-1")));
    EXPECT_THAT(requests[0].header("Content-Type"), Optional(std::string_view("application/json")));
    EXPECT_THAT(requests[0].header("User-Agent"), Optional(std::string_view("ZumiStore/0.1.0")));
    // The keys appear as away, game, source because nlohmann's default object keeps its keys
    // sorted. The order in which `body` was built does not matter.
    EXPECT_EQ(requests[0].body, R"({"away":false,"game":null,"source":"pc"})");
    EXPECT_EQ(requests[1].method, "DELETE");
    EXPECT_FALSE(requests[1].header("Authorization"));
    EXPECT_FALSE(requests[1].header("Content-Type"));
    EXPECT_EQ(requests[1].body, "");
}

// api_base_url returns a set value unchanged, even when it is empty, not a URL, or starts with a
// space. Such a base fails only when a request is made, as api_unreachable. Paths are appended
// with no slash handling: base ".../" plus "/api/v1/me" gives the target "//api/v1/me".
TEST_F(ApiClientTest, UsesTheBaseUrlVerbatim) {
    server.on("GET", "//api/v1/me", reply(200, "1"));
    server.on("GET", "/prefix/api/v1/me", reply(200, "2"));
    struct Case {
        std::optional<std::string> base;
        std::expected<nlohmann::json, ErrorCode> expected;
    };
    const Case cases[] = {
        {server.url("/"), 1},
        {server.url("/prefix"), 2},
        {"", std::unexpected(Error::api_unreachable)},
        {"not a url", std::unexpected(Error::api_unreachable)},
        {" " + server.url(), std::unexpected(Error::api_unreachable)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.value_or("(unset)"));
        client.base_url = api_base_url(api_url_environment(c.base));
        EXPECT_EQ(client.base_url, c.base);
        EXPECT_EQ(api_request_json(client, {}, Method::get, "/api/v1/me", {}), c.expected);
    }
}

// Both an unset variable and one holding the byte 0xFF fall back to kDefaultApiBaseUrl. The
// default must use https and must lack a trailing slash, so that appended paths start with a
// single '/'.
TEST(ApiBaseUrl, FallsBackToTheBuiltInUrl) {
    for (std::optional<std::string> value :
         {std::optional<std::string>(), std::optional<std::string>("http://\xff")}) {
        EXPECT_EQ(api_base_url(api_url_environment(value)), kDefaultApiBaseUrl);
    }
    EXPECT_TRUE(std::string(kDefaultApiBaseUrl).starts_with("https://"));
    EXPECT_FALSE(kDefaultApiBaseUrl.ends_with("/"));
}

// Tokens containing CR, LF, NUL or another control byte can't form an Authorization value. The
// call returns api_unreachable, and the server's empty request log shows the client never sent
// them.
TEST_F(ApiClientTest, SendsNothingForATokenThatIsNoHeaderValue) {
    server.on("GET", "/api/v1/me", reply(200, "null"));
    const std::string tokens[] = {"a\r\nX-Injected: 1", "a\nb", std::string("a\0b", 3), "\x01"};
    for (const std::string& token : tokens) {
        EXPECT_EQ(api_request_json(client, token, Method::get, "/api/v1/me", {}),
                  std::unexpected(Error::api_unreachable));
    }
    EXPECT_TRUE(server.requests().empty());
}

// A chain of ten redirects still reaches /end and its null body, while a chain of eleven gives
// api_unreachable. This puts the redirect limit at ten.
TEST_F(ApiClientTest, RedirectsAndCertificatesThatFailAreUnreachable) {
    server.on("GET", "/end", reply(200, "null"));
    server.redirect_chain("/ten", 10, "/end");
    server.redirect_chain("/eleven", 11, "/end");
    EXPECT_EQ(api_request_json(client, {}, Method::get, "/ten/0", {}), nullptr);
    EXPECT_EQ(api_request_json(client, {}, Method::get, "/eleven/0", {}),
              std::unexpected(Error::api_unreachable));

    // A TLS server whose certificate the client refuses. Its valid reply is never read, and the
    // result is api_unreachable like any failed connection.
    ScriptedServer tls({.tls = true});
    tls.on("GET", "/api/v1/me", reply(200, "null"));
    client.base_url = tls.url();
    EXPECT_EQ(api_request_json(client, {}, Method::get, "/api/v1/me", {}),
              std::unexpected(Error::api_unreachable));
}

// A record with a single required string member, used to test api_request's typed reading.
struct Item {
    std::string slug;
};

}  // namespace
}  // namespace zumi

// The explicit specialization must be declared outside the anonymous namespace, which is why both
// namespaces are closed around it. It makes `slug` a required member of Item.
template <>
struct zumi::json::Fields<zumi::Item> {
    static constexpr std::tuple list{required("slug", &Item::slug)};
};

namespace zumi {
namespace {

// Typed reading skips unknown members such as "x". A member of the wrong type anywhere in a list,
// a duplicated member, or a 204 with no body each gives api_error rather than a partial result.
TEST_F(ApiClientTest, ReadsAnswersIntoRecords) {
    server.on("GET", "/list", reply(200, R"([{"slug":"a"},{"slug":"b","x":1}])"));
    server.on("GET", "/bad-list", reply(200, R"([{"slug":"a"},{"slug":2}])"));
    server.on("GET", "/none", reply(204));
    server.on("GET", "/one", reply(200, R"({"slug":"a","slug":"b"})"));

    auto list = api_request<std::vector<Item>>(client, {}, Method::get, "/list", {});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].slug, "b");
    // /none fails here, although api_request_json turns a 204 into null, because null can't become
    // a list or a record.
    for (std::string_view path : {"/bad-list", "/none"}) {
        EXPECT_EQ(api_request<std::vector<Item>>(client, {}, Method::get, path, {}).error(),
                  Error::api_error);
    }
    for (std::string_view path : {"/one", "/none"}) {
        EXPECT_EQ(api_request<Item>(client, {}, Method::get, path, {}).error(), Error::api_error);
    }
}

}  // namespace
}  // namespace zumi
