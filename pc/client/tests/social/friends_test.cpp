/*
 * Tests the relay through which the page's friends requests reach the server: friends_path_allowed
 * and friends_method decide which method and path pairs may pass, and friends_api sends an
 * admitted request through an ApiClient with the signed-in token. Refusals are checked before the
 * session and send nothing; admitted requests go out with their target and body unchanged, and the
 * server's answer comes back as JSON or an error code. The tests run against a ScriptedServer that
 * records each request it receives.
 */
#include "client/src/social/friends.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "client/tests/client_folders.hpp"
#include "client/tests/error_code.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using ::testing::Optional;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;

using Answer = std::expected<nlohmann::json, ErrorCode>;

using testing::code;

// The page inserts user names and search texts as encodeURIComponent does.
std::string encode_uri_component(std::string_view text) {
    // Characters kept as they are besides ASCII letters and digits; every other byte becomes %XX.
    static constexpr std::string_view kKept = "-_.!~*'()";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // The byte < 0x80 test keeps locale-dependent letters above ASCII from passing, so each
        // byte of "é" (C3 A9) comes out as "%C3%A9".
        if (std::isalnum(byte) != 0 && byte < 0x80) {
            out += c;
        } else if (kKept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            // High nibble then low nibble in upper case: '/' is 0x2F and becomes "%2F", a space
            // "%20".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// Each test gets its own folders for the session, a fresh scripted server and a client whose base
// URL is that server, so every sent request is recorded there.
class FriendsTest : public ::testing::Test {
  protected:
    Answer call(std::string_view method, std::string_view path,
                const std::optional<nlohmann::json>& body = std::nullopt) {
        // Passes the folders' environment so friends_api finds this test's session, or none before
        // sign_in.
        return friends_api(client, method, path, body, folders.env());
    }

    testing::ClientFolders folders;
    ScriptedServer server;
    ApiClient client{.http = *http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}), .base_url = server.url()};
};

TEST(FriendsPath, AdmitsOnlyTheFriendsEndpointsAndNothingThatCouldLeaveThem) {
    struct Case {
        std::string path;
        bool allowed;
    };
    // By the table: /api/v1/me/friends matches exactly or with a '/' and more, blocks and invites
    // need their trailing '/', search needs a '?' right after it, and case counts. Any two full
    // stops, plain or as %2e in either case, refuse the path, while a lone '.', "%2", "%2F" and
    // "%252e" pass; a backslash before the query, '#', space, NUL and control bytes refuse it.
    const Case cases[] = {
        {"/api/v1/me/friends", true},
        {"/api/v1/me/friends/", true},
        {"/api/v1/me/friends/lina/accept", true},
        {"/api/v1/me/friends/invite", true},
        {"/api/v1/me/friends?x=1", false},
        {"/api/v1/me/friendsX", false},
        {"/api/v1/me/Friends", false},
        {"/API/v1/me/friends", false},
        {"api/v1/me/friends", false},
        {"", false},
        {"/api/v1/me/blocks/", true},
        {"/api/v1/me/blocks/lina?any=thing", true},
        {"/api/v1/me/blocks", false},
        {"/api/v1/invites/abc123", true},
        {"/api/v1/invites", false},
        {"/api/v1/users/search?q=abc", true},
        {"/api/v1/users/search?", true},
        {"/api/v1/users/search", false},
        {"/api/v1/users/search/?q=abc", false},
        {"/api/v1/me", false},
        {"/api/v1/me/library", false},
        // Two full stops anywhere, decoded or not.
        {"/api/v1/me/friends/../account", false},
        {"/api/v1/me/friends/a..b", false},
        {"/api/v1/users/search?q=..", false},
        {"/api/v1/me/friends/%2e%2e/account", false},
        {"/api/v1/me/friends/%2E%2E/account", false},
        {"/api/v1/me/friends/.%2e/account", false},
        {"/api/v1/me/friends/%2E./account", false},
        {"/api/v1/me/friends/a%2eb", false},
        {"/api/v1/users/search?q=%2e", false},
        {"/api/v1/me/friends/%2", true},
        {"/api/v1/me/friends/%2F", true},
        {"/api/v1/me/friends/%252e", true},
        {"/api/v1/me/friends/.", true},
        // Backslashes that servers take for a slash; in the query they are data.
        {"/api/v1/me/friends/..\\account", false},
        {"/api/v1/me/friends/x\\..\\..\\me", false},
        {"/api/v1/me/friends/a\\b", false},
        {"/api/v1/users/search?q=a\\b", true},
        {"/api/v1/users/search?q=a?b\\c", true},
        // Fragments, spaces and control bytes anywhere.
        {"/api/v1/me/friends#x", false},
        {"/api/v1/users/search?q=a#b", false},
        {"/api/v1/me/friends/a b", false},
        {"/api/v1/users/search?q=a b", false},
        {"/api/v1/me/friends/a\tb", false},
        {"/api/v1/me/friends/a\r\nX-Evil: 1", false},
        {std::string("/api/v1/me/friends/a\0b", 22), false},
        {"/api/v1/me/friends/a\x7F", false},
        {"/api/v1/users/search?q=\x1F", false},
        {"/api/v1/me/friends/l\xC3\xA9"
         "a",
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(friends_path_allowed(c.path), c.allowed) << c.path;
    }
}

TEST(FriendsMethod, AcceptsTheFourMethodsInUpperCaseOnly) {
    // Only these four exact upper-case spellings map to a method; lower case, padding and other
    // verbs give nullopt.
    EXPECT_EQ(friends_method("GET"), http::Method::get);
    EXPECT_EQ(friends_method("POST"), http::Method::post);
    EXPECT_EQ(friends_method("PUT"), http::Method::put);
    EXPECT_EQ(friends_method("DELETE"), http::Method::del);
    for (std::string_view method : {"get", "Get", "PATCH", "HEAD", "OPTIONS", "", "GET ", "DEL"}) {
        EXPECT_EQ(friends_method(method), std::nullopt) << method;
    }
}

TEST(FriendsPath, EveryRequestOfThePagePasses) {
    const std::string names[] = {"lina",
                                 "Lina_R",
                                 "jean.paul",
                                 "a-b",
                                 "l\xC3\xA9"
                                 "a",
                                 "x y",
                                 "a/b",
                                 "50%",
                                 "%2e",
                                 "a\\b",
                                 "a#b",
                                 "a?b",
                                 "it's",
                                 "(o)!",
                                 "\xF0\x9F\x8E\xAE"};
    struct Request {
        std::string method;
        std::string path;
    };
    std::vector<Request> requests = {
        {"GET", "/api/v1/me/friends"},         {"GET", "/api/v1/me/friends/suggestions"},
        {"POST", "/api/v1/me/friends"},        {"GET", "/api/v1/me/friends/invite"},
        {"POST", "/api/v1/me/friends/invite"},
    };
    // Each awkward name is encoded first, so '/', '%', '\', '#' and '?' arrive as escapes: "%2e"
    // becomes "%252e", which has no two full stops, and "jean.paul" keeps a single one.
    for (const std::string& name : names) {
        std::string u = encode_uri_component(name);
        requests.push_back({"GET", "/api/v1/users/search?q=" + u});
        // The page searches with an '@' prefix too, which encodes to "%40".
        requests.push_back({"GET", "/api/v1/users/search?q=" + encode_uri_component("@" + name)});
        requests.push_back({"POST", "/api/v1/me/friends/" + u + "/accept"});
        requests.push_back({"DELETE", "/api/v1/me/friends/" + u});
        requests.push_back({"PUT", "/api/v1/me/blocks/" + u});
        requests.push_back({"DELETE", "/api/v1/me/blocks/" + u});
    }
    for (const Request& request : requests) {
        EXPECT_TRUE(friends_method(request.method)) << request.method;
        EXPECT_TRUE(friends_path_allowed(request.path)) << request.path;
    }
}

TEST_F(FriendsTest, RefusalsComeBeforeTheSessionAndSendNothing) {
    struct Case {
        std::string method;
        std::string path;
        Answer signed_out;
    };
    // Malformed paths and methods expect api_error and valid ones unauthorized while signed out,
    // which shows the path and method checks run before the session is read.
    const Case cases[] = {
        {"GET", "/api/v1/me/friends/../account", code(Error::api_error)},
        {"get", "/api/v1/me/friends", code(Error::api_error)},
        {"PATCH", "/api/v1/me/friends", code(Error::api_error)},
        {"GET", "/api/v1/me/friendsX", code(Error::api_error)},
        {"GET", "/api/v1/me/friends/%2e%2e/me", code(Error::api_error)},
        {"GET", "/api/v1/me/friends", code(Error::unauthorized)},
        {"DELETE", "/api/v1/me/blocks/lina", code(Error::unauthorized)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.method, c.path), c.signed_out) << c.method << " " << c.path;
    }
    folders.sign_in("tok");
    // Signed in, only the refused cases are repeated: valid ones would now reach the server, and
    // the check below needs it to have seen no request at all.
    for (const Case& c : cases) {
        if (c.signed_out == code(Error::api_error)) {
            EXPECT_EQ(call(c.method, c.path), code(Error::api_error)) << c.method << " " << c.path;
        }
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(FriendsTest, SendsTheRequestVerbatimWithTokenAndBody) {
    folders.sign_in("tok-7");
    // "*" answers any method; the search route also serves the request whose target carries a
    // query.
    server.on("*", "/api/v1/me/friends", reply(200, R"({"relation":"outgoing"})"));
    server.on("*", "/api/v1/users/search", reply(200, "[]"));
    server.on("*", "/api/v1/me/friends/l%C3%A9a%20(2)/accept", reply(204));
    server.on("*", "/api/v1/me/blocks/a%2Fb", reply(200, "null"));

    struct Case {
        std::string method;
        std::string path;
        std::optional<nlohmann::json> body;
        std::string sent_body;
    };
    // Bodies are serialised compactly with object keys in sorted order, and a GET carries its body
    // too; a JSON null and no body at all both send an empty body.
    const Case cases[] = {
        {"POST", "/api/v1/me/friends", nlohmann::json{{"username", "lina"}},
         R"({"username":"lina"})"},
        {"GET", "/api/v1/me/friends", nlohmann::json{{"b", 1}, {"a", 2}}, R"({"a":2,"b":1})"},
        {"PUT", "/api/v1/me/friends", nlohmann::json::array({1, "x"}), R"([1,"x"])"},
        {"DELETE", "/api/v1/me/friends", nlohmann::json("text"), R"("text")"},
        {"POST", "/api/v1/me/friends", nlohmann::json(false), "false"},
        {"POST", "/api/v1/me/friends", nlohmann::json(nullptr), ""},
        {"POST", "/api/v1/me/friends", std::nullopt, ""},
        {"GET", "/api/v1/users/search?q=%40ab&x=a\\b", std::nullopt, ""},
        {"POST", "/api/v1/me/friends/l%C3%A9a%20(2)/accept", std::nullopt, ""},
        {"PUT", "/api/v1/me/blocks/a%2Fb", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(call(c.method, c.path, c.body)) << c.method << " " << c.path;
    }

    auto requests = server.requests();
    // ASSERT rather than EXPECT, so the loop below never indexes past the recorded requests.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.method + " " + c.path);
        EXPECT_EQ(requests[i].method, c.method);
        // Targets must arrive byte for byte: escapes such as %C3%A9 and %2F are not decoded or
        // re-encoded, and the query's backslash stays.
        EXPECT_EQ(requests[i].target, c.path);
        EXPECT_EQ(requests[i].body, c.sent_body);
        EXPECT_THAT(requests[i].header("Authorization"),
                    Optional(std::string_view("Bearer tok-7")));
        // Content-Type goes out exactly when a body is sent.
        EXPECT_EQ(requests[i].header("Content-Type").has_value(), !c.sent_body.empty());
    }
}

TEST_F(FriendsTest, PassesTheAnswerOnAsItCame) {
    folders.sign_in("tok");
    struct Case {
        std::string name;
        Script answer;
        Answer expected;
    };
    // 204 and a 200 null both give JSON null; an empty or non-JSON 200 and a non-JSON error page
    // give api_error, while an error with a JSON code gives that code.
    const Case cases[] = {
        {"204", reply(204), nullptr},
        {"200 null", reply(200, "null"), nullptr},
        {"200 array", reply(200, R"([{"z":1,"a":{"k":[]}}])"),
         nlohmann::json::parse(R"([{"z":1,"a":{"k":[]}}])")},
        {"200 text", reply(200, R"("x")"), "x"},
        {"200 empty", reply(200), code(Error::api_error)},
        {"200 not JSON", reply(200, "<html>"), code(Error::api_error)},
        {"409 ApiError", reply(409, R"({"code":"too_many_requests"})"), code("too_many_requests")},
        {"401 ApiError", reply(401, R"({"code":"unauthorized"})"), code(Error::unauthorized)},
        {"500 HTML", reply(500, "<html>"), code(Error::api_error)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // once queues the answer for the next GET only, so each case is served its own script.
        server.once("GET", "/api/v1/me/friends", c.answer);
        EXPECT_EQ(call("GET", "/api/v1/me/friends"), c.expected);
    }
    // The command keeps the session whatever the server says.
    EXPECT_TRUE(std::filesystem::exists(folders.local_data() / "session.json"));
}

}  // namespace
}  // namespace zumi
