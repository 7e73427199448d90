/*
 * Tests the account commands against a scripted HTTP server and a throwaway data folder. Each test
 * scripts replies by method and path, calls a command, then checks its answer, the session file's
 * exact bytes and the requests the server recorded. The tests cover the sign-in and registration
 * bodies, how failing answers map to error codes, sign-out's request order and its bounded
 * presence withdrawal, and which rejections of the current-user request forget the stored session.
 */
#include "client/src/account/account_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/src/api/session_file.hpp"
#include "client/tests/account_test_support.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using ::testing::Optional;
using testing::code;
using testing::DataHome;
using testing::kPageUser;
using testing::kServerUser;
using testing::kUnreachableBase;
using testkit::RecordedRequest;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;

using Answer = std::expected<std::string, ErrorCode>;

// A sign-in answer wrapping `token` and the server's user record. The commands answer kPageUser
// for that record.
std::string auth_body(std::string_view token) {
    return R"({"token":")" + std::string(token) + R"(","user":)" + std::string(kServerUser) + "}";
}

class AccountCommandsTest : public ::testing::Test {
  protected:
    // A null bearer means the request must carry no Authorization header. A null json_body means
    // no Content-Type and an empty body.
    void expect_request(const RecordedRequest& request, std::string_view method,
                        std::string_view target, std::optional<std::string_view> bearer,
                        std::optional<std::string_view> json_body) {
        EXPECT_EQ(request.method, method);
        EXPECT_EQ(request.target, target);
        EXPECT_EQ(request.header("Authorization"),
                  bearer ? std::optional<std::string_view>("Bearer " + std::string(*bearer))
                         : std::nullopt);
        if (json_body) {
            EXPECT_THAT(request.header("Content-Type"),
                        Optional(std::string_view("application/json")));
            EXPECT_EQ(request.body, *json_body);
        } else {
            EXPECT_FALSE(request.header("Content-Type"));
            EXPECT_EQ(request.body, "");
        }
    }

    ScriptedServer server;
    DataHome home;
    ApiClient client = testing::make_client(server.url());
};

TEST_F(AccountCommandsTest, SignInAndRegistrationSendThePagesTextsInByteOrder) {
    server.on("POST", "/api/v1/auth/login", reply(200, auth_body("tok-login")));
    server.on("POST", "/api/v1/auth/register", reply(201, auth_body("tok-new")));

    // The email is sent exactly as typed, with its spaces and capitals kept. The session file
    // stores only the token.
    EXPECT_EQ(account_login(client, "  Soa@Example.MG ", "", home.env()), kPageUser);
    EXPECT_EQ(home.session_bytes(), R"({"token":"tok-login"})");
    EXPECT_EQ(account_register(client, "soa@example.mg", "pa\"ss é", "", home.env()), kPageUser);
    EXPECT_EQ(home.session_bytes(), R"({"token":"tok-new"})");
    EXPECT_EQ(account_register(client, "e", "p", " Soa \\ Rabe ", home.env()), kPageUser);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    expect_request(requests[0], "POST", "/api/v1/auth/login", std::nullopt,
                   R"({"email":"  Soa@Example.MG ","password":""})");
    expect_request(requests[1], "POST", "/api/v1/auth/register", std::nullopt,
                   R"({"display_name":"","email":"soa@example.mg","password":"pa\"ss é"})");
    expect_request(requests[2], "POST", "/api/v1/auth/register", std::nullopt,
                   R"({"display_name":" Soa \\ Rabe ","email":"e","password":"p"})");
}

TEST_F(AccountCommandsTest, AFailedSignInWritesNoSessionAndAnswersItsCode) {
    struct Case {
        std::string name;
        Script answer;
        Answer expected;
    };
    // Each case is used once for login and once for registration. An error body's code passes
    // through as is. Other failures and malformed successes become api_error: HTML, 204, an empty
    // 200, a user without created_at, or a numeric token.
    const Case cases[] = {
        {"401 with an error body", reply(401, R"({"code":"invalid_credentials"})"),
         code("invalid_credentials")},
        {"429 with an error body", reply(429, R"({"code":"too_many_attempts"})"),
         code("too_many_attempts")},
        {"500 HTML", reply(500, "<html>"), code(Error::api_error)},
        {"204", reply(204), code(Error::api_error)},
        {"200 empty", reply(200), code(Error::api_error)},
        {"200 user without created_at",
         reply(200, R"({"token":"t","user":{"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8",)"
                    R"("email":"e","display_name":"d","balance_mga":0}})"),
         code(Error::api_error)},
        {"200 token a number", reply(200, R"({"token":1,"user":)" + std::string(kServerUser) + "}"),
         code(Error::api_error)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("POST", "/api/v1/auth/login", c.answer);
        server.once("POST", "/api/v1/auth/register", c.answer);
        EXPECT_EQ(account_login(client, "e", "p", home.env()), c.expected);
        EXPECT_EQ(account_register(client, "e", "p", "d", home.env()), c.expected);
        // No failed answer may leave a session file behind.
        EXPECT_EQ(home.session_bytes(), std::nullopt);
    }
    // A server that cannot be reached is told apart from one that answers badly.
    client.base_url = kUnreachableBase;
    EXPECT_EQ(account_login(client, "e", "p", home.env()), code(Error::api_unreachable));
}

TEST_F(AccountCommandsTest, ASessionThatCannotBeWrittenIsADiskError) {
    server.on("POST", "/api/v1/auth/login", reply(200, auth_body("tok")));
    server.on("POST", "/api/v1/auth/register", reply(200, auth_body("tok")));
    // A folder at the session file's path makes the write fail after a successful answer, so the
    // command answers disk_error and no token can be loaded.
    std::filesystem::create_directories(home.session_file());  // a folder in the file's place
    EXPECT_EQ(account_login(client, "e", "p", home.env()), code(Error::disk_error));
    EXPECT_EQ(account_register(client, "e", "p", "d", home.env()), code(Error::disk_error));
    EXPECT_EQ(load_session_token(home.env()), std::nullopt);
}

TEST_F(AccountCommandsTest, SignOutWithdrawsThePresenceThenSignsOutThenForgetsTheSession) {
    server.on("DELETE", "/api/v1/me/presence/pc", reply(204));
    server.on("POST", "/api/v1/auth/logout", reply(204));
    home.write_session("tok-1");

    // Sign-out answers the JSON text "null".
    EXPECT_EQ(account_logout(client, home.env()), "null");
    EXPECT_EQ(home.session_bytes(), std::nullopt);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The withdrawal is sent with the token before the logout POST.
    expect_request(requests[0], "DELETE", "/api/v1/me/presence/pc", "tok-1", std::nullopt);
    expect_request(requests[1], "POST", "/api/v1/auth/logout", "tok-1", std::nullopt);
}

TEST_F(AccountCommandsTest, SignOutAlwaysEndsSignedOut) {
    // Without a session: nothing is sent, and a stray unreadable file still goes.
    std::filesystem::create_directories(home.folder());
    // An unreadable session file counts as no session: no request is sent, yet the file is still
    // removed.
    std::ofstream(home.session_file()) << "not json";
    EXPECT_EQ(account_logout(client, home.env()), "null");
    EXPECT_EQ(home.session_bytes(), std::nullopt);
    EXPECT_TRUE(server.requests().empty());

    // Both requests refused.
    server.on("DELETE", "/api/v1/me/presence/pc", reply(500, "<html>"));
    server.on("POST", "/api/v1/auth/logout", reply(401, R"({"code":"unauthorized"})"));
    home.write_session("tok");
    EXPECT_EQ(account_logout(client, home.env()), "null");
    EXPECT_EQ(home.session_bytes(), std::nullopt);

    // The server unreachable.
    {
        client.base_url = kUnreachableBase;
        home.write_session("tok");
        EXPECT_EQ(account_logout(client, home.env()), "null");
        EXPECT_EQ(home.session_bytes(), std::nullopt);
    }
}

TEST_F(AccountCommandsTest, ASilentPresenceWithdrawalDelaysSignOutOnlyByItsBound) {
    // A stalled script never answers, so only the bound passed to account_logout can end the
    // withdrawal.
    server.on("DELETE", "/api/v1/me/presence/pc", Script().stall());
    server.on("POST", "/api/v1/auth/logout", reply(204));
    home.write_session("tok");
    constexpr auto kBound = 200ms;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(account_logout(client, home.env(), kBound), "null");
    const auto took = std::chrono::steady_clock::now() - start;
    // The command must wait out the 200 ms bound, but it must not hang on the stall; five seconds
    // of slack allow for slow machines.
    EXPECT_GE(took, kBound);
    EXPECT_LT(took, kBound + 5s);
    // The withdrawal may not even have reached the server within its bound on a busy machine.
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    // Only the last request is checked, because the stalled DELETE may never be recorded.
    EXPECT_EQ(requests.back().target, "/api/v1/auth/logout");
    EXPECT_EQ(home.session_bytes(), std::nullopt);
}

TEST_F(AccountCommandsTest, CurrentUserNeedsASessionAndForgetsOnlyARejectedOne) {
    // Without a session the command answers "null" and sends nothing.
    EXPECT_EQ(account_me(client, home.env()), "null");
    EXPECT_TRUE(server.requests().empty());

    struct Case {
        std::string name;
        Script answer;
        Answer expected;
        bool session_stays;
    };
    // Only a 401 or 403 whose code is exactly "unauthorized" forgets the session. An empty 401,
    // another code or a capitalised one keeps it and passes the code or api_error up.
    const Case cases[] = {
        {"200 user", reply(200, std::string(kServerUser)), std::string(kPageUser), true},
        {"401 unauthorized", reply(401, R"({"code":"unauthorized"})"), "null", false},
        {"403 unauthorized", reply(403, R"({"code":"unauthorized"})"), "null", false},
        {"401 empty", reply(401), code(Error::api_error), true},
        {"401 other code", reply(401, R"({"code":"account_suspended"})"), code("account_suspended"),
         true},
        {"401 Unauthorized in capitals", reply(401, R"({"code":"Unauthorized"})"),
         code("Unauthorized"), true},
        {"200 username null", reply(200, R"({"username":null})"), code(Error::api_error), true},
        {"204", reply(204), code(Error::api_error), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.write_session("tok-me");
        server.once("GET", "/api/v1/me", c.answer);
        // Counting before the call checks that each case adds exactly one request.
        const std::size_t before = server.requests().size();
        EXPECT_EQ(account_me(client, home.env()), c.expected);
        EXPECT_EQ(load_session_token(home.env()).has_value(), c.session_stays);
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        expect_request(requests.back(), "GET", "/api/v1/me", "tok-me", std::nullopt);
    }
    client.base_url = kUnreachableBase;
    home.write_session("tok-me");
    EXPECT_EQ(account_me(client, home.env()), code(Error::api_unreachable));
    // An unreachable server never costs the user their session.
    EXPECT_EQ(load_session_token(home.env()), "tok-me");
}

TEST_F(AccountCommandsTest, ASignInThatLandsWhileTheOldTokenIsRejectedIsKept) {
    home.write_session("old");
    const Environment env = home.env();
    // The handler saves a new session while the GET for "old" is in flight. The 401 that follows
    // must not delete that newer token.
    server.on("GET", "/api/v1/me", [env](const RecordedRequest&) {
        EXPECT_TRUE(save_session("new", env));  // the sign-in lands before the answer
        return reply(401, R"({"code":"unauthorized"})");
    });
    EXPECT_EQ(account_me(client, home.env()), "null");
    EXPECT_EQ(load_session_token(home.env()), "new");
}

TEST_F(AccountCommandsTest, ResendVerificationReportsFailuresAndIgnoresASuccessfulBody) {
    // Without a session the command answers unauthorized before sending anything.
    EXPECT_EQ(account_resend_verification(client, home.env()), code(Error::unauthorized));
    EXPECT_TRUE(server.requests().empty());

    struct Case {
        std::string name;
        Script answer;
        Answer expected;
    };
    // Any 2xx answer gives "null" whatever its body. A 401 "unauthorized" becomes
    // Error::unauthorized, other error codes pass through, and bodies without a code become
    // api_error.
    const Case cases[] = {
        {"202 empty", reply(202), "null"},
        {"204", reply(204), "null"},
        {"200 object", reply(200, R"({"sent":true})"), "null"},
        {"200 not JSON", reply(200, "ok"), "null"},
        {"429 error body", reply(429, R"({"code":"too_soon"})"), code("too_soon")},
        {"401 error body", reply(401, R"({"code":"unauthorized"})"), code(Error::unauthorized)},
        {"500 HTML", reply(500, "<html>"), code(Error::api_error)},
        {"503 empty", reply(503), code(Error::api_error)},
    };
    home.write_session("tok-r");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.once("POST", "/api/v1/me/resend-verification", c.answer);
        EXPECT_EQ(account_resend_verification(client, home.env()), c.expected);
        expect_request(server.requests().back(), "POST", "/api/v1/me/resend-verification", "tok-r",
                       std::nullopt);
    }
    // Resending verification never forgets the session, not even after the 401 case.
    EXPECT_EQ(load_session_token(home.env()), "tok-r");
    client.base_url = kUnreachableBase;
    EXPECT_EQ(account_resend_verification(client, home.env()), code(Error::api_unreachable));
}

}  // namespace
}  // namespace zumi
