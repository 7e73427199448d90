/*
 * Exercises the fake store's account endpoints over HTTP: registration, login refusals, the
 * bearer-token check, logout, the resend-verification wait and the error body for unknown paths.
 * The fixture starts the store in SetUp. Each test drives it through call, which yields an Answer
 * with the status, the parsed body and the raw text. login supplies a token for a seeded account,
 * and clock_ moves the store's time forward without sleeping.
 */
#include "testkit/store/tests/store_fixture.hpp"

namespace zumi::testkit::store {
namespace {

class Accounts : public StoreTest {
  protected:
    // The base SetUp runs before start, so the store is launched only after the shared fixture has
    // prepared itself; every test here then talks to a running store.
    void SetUp() override {
        StoreTest::SetUp();
        start();
    }
};

TEST_F(Accounts, RegisterAnswersTokenAndFullUser) {
    // The empty display name and the mixed-case address exercise the defaults: the expected values
    // show the name taken from the address as written ("Zo") and the username lower-cased ("zo").
    const Answer a =
        call("POST", "/api/v1/auth/register", {},
             Json{{"display_name", ""}, {"email", "Zo@Zumi.test"}, {"password", "12345678"}});
    ASSERT_EQ(a.status, 201) << a.raw;
    const Json& user = a.body["user"];
    // Keys are collected in iteration order, so the comparison below pins the order in which the
    // store emits the user's members, not just which members exist.
    std::vector<std::string> keys;
    for (const auto& [key, value] : user.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "email", "display_name", "balance_mga",
                                              "created_at", "email_verified", "username", "avatar",
                                              "region", "language", "bio", "has_password",
                                              "has_google", "role", "avatar_url"}));
    EXPECT_EQ(user["display_name"], "Zo") << "an empty name falls back on the address";
    EXPECT_EQ(user["username"], "zo");
    // The starting balance of a new account; the purchase test in catalog_test counts on this
    // amount.
    EXPECT_EQ(user["balance_mga"], 20000);
    EXPECT_EQ(user["has_password"], true);
    EXPECT_EQ(user["avatar_url"], nullptr);
    // created_at comes from the fixture's controlled clock, so it is a fixed instant rather than
    // wall time.
    EXPECT_EQ(user["created_at"], "2026-12-13T09:00:00Z");
    // Only the length of the generated id is pinned, not its value.
    EXPECT_EQ(user["id"].get<std::string>().size(), 36u);

    // The token from registration must work at once, and /me must answer the very same user
    // object, member for member.
    const Answer me = call("GET", "/api/v1/me", a.body["token"].get<std::string>());
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body, user);
}

TEST_F(Accounts, RegisterAndLoginRefusals) {
    // Each case names the endpoint, the body, the expected status and error code; every refusal
    // body must be exactly {"code": ...} with no other member.
    struct Case {
        const char* path;
        Json body;
        int status;
        const char* code;
    };
    // Boundaries covered: a 7-character password is one below the accepted 8, a 41-character name
    // is one above the accepted 40, an existing address in other letter case is taken, and a wrong
    // password and an unknown address get the same invalid_credentials answer.
    const Case cases[] = {
        {"/api/v1/auth/register",
         {{"email", "pas-une-adresse"}, {"password", "12345678"}, {"display_name", "x"}},
         400,
         "invalid_email"},
        {"/api/v1/auth/register",
         {{"email", "a b@zumi.test"}, {"password", "12345678"}, {"display_name", "x"}},
         400,
         "invalid_email"},
        {"/api/v1/auth/register",
         {{"email", "new@zumi.test"}, {"password", "1234567"}, {"display_name", "x"}},
         400,
         "weak_password"},
        {"/api/v1/auth/register",
         {{"email", "new@zumi.test"},
          {"password", "12345678"},
          {"display_name", std::string(41, 'n')}},
         400,
         "invalid_name"},
        {"/api/v1/auth/register",
         {{"email", "ANA@zumi.test"}, {"password", "12345678"}, {"display_name", "x"}},
         409,
         "email_taken"},
        {"/api/v1/auth/register", {{"email", 3}}, 400, "invalid_request"},
        {"/api/v1/auth/login",
         {{"email", "ana@zumi.test"}, {"password", "mauvais"}},
         401,
         "invalid_credentials"},
        {"/api/v1/auth/login",
         {{"email", "personne@zumi.test"}, {"password", "motdepasse1"}},
         401,
         "invalid_credentials"},
        {"/api/v1/auth/login", {{"email", "ana@zumi.test"}}, 400, "invalid_request"},
    };
    for (const Case& c : cases) {
        // Several cases share a path, so failures are labelled with the request body.
        SCOPED_TRACE(c.body.dump());
        const Answer a = call("POST", c.path, {}, c.body);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, Json({{"code", c.code}}));
    }
    // The name is built as 20 + 20 = 40 characters, the longest accepted next to the refused 41;
    // the password is 8 non-ASCII letters.
    const Answer forty = call("POST", "/api/v1/auth/register", {},
                              Json{{"email", "new@zumi.test"},
                                   {"password", "éééééééé"},
                                   {"display_name", std::string(20, 'x') + std::string(20, 'x')}});
    EXPECT_EQ(forty.status, 201) << "40 characters and an 8-character password are enough";
}

TEST_F(Accounts, EveryUserEndpointWantsAValidBearerToken) {
    const std::pair<const char*, const char*> endpoints[] = {
        {"GET", "/api/v1/me"},
        {"POST", "/api/v1/me/resend-verification"},
        {"GET", "/api/v1/me/library"},
        {"POST", "/api/v1/me/library"},
        {"POST", "/api/v1/me/wishlist"},
        {"PUT", "/api/v1/me/wishlist/jeu-payant"},
        {"DELETE", "/api/v1/me/wishlist/jeu-payant"},
        {"POST", "/api/v1/me/playtime"},
        {"PUT", "/api/v1/me/presence"},
        {"DELETE", "/api/v1/me/presence/pc"},
        {"GET", "/api/v1/me/notifications?limit=20"},
        {"POST", "/api/v1/me/notifications/read"},
        {"GET", "/api/v1/me/notifications/stream"},
        {"GET", "/api/v1/me/friends"},
        {"GET", "/api/v1/users/search?q=ana"},
        {"PUT", "/api/v1/me/blocks/bob"},
        {"POST", "/api/v1/invites/abc"},
        {"POST", "/api/v1/auth/logout"},
    };
    for (const auto& [method, path] : endpoints) {
        // Each endpoint is tried with no token and with an unknown one. These requests carry no
        // body, so a 401 rather than a 400 shows the token check comes first.
        for (const char* token : {"", "jeton-inconnu"}) {
            SCOPED_TRACE(std::string(method) + " " + path + " token=" + token);
            const Answer a = call(method, path, token);
            EXPECT_EQ(a.status, 401);
            EXPECT_EQ(a.body, Json({{"code", "unauthorized"}}));
        }
    }
}

TEST_F(Accounts, LogoutEndsTheSession) {
    const std::string token = login("ana@zumi.test");
    EXPECT_EQ(call("GET", "/api/v1/me", token).status, 200);
    // Logout answers 204 and invalidates that token, which then gets unauthorized, while a fresh
    // login for the same account still works.
    EXPECT_EQ(call("POST", "/api/v1/auth/logout", token).status, 204);
    EXPECT_EQ(call("GET", "/api/v1/me", token).body, Json({{"code", "unauthorized"}}));
    EXPECT_EQ(call("GET", "/api/v1/me", login("ANA@zumi.test")).status, 200)
        << "addresses compare without letter case";
}

TEST_F(Accounts, ResendVerificationWaitsBetweenMails) {
    const std::string token = login("ana@zumi.test");
    EXPECT_EQ(call("POST", "/api/v1/me/resend-verification", token).status, 204);
    // 119 s after the first mail is still inside the wait. One more second reaches 120 s and the
    // resend succeeds, so a wait of exactly 120 s is enough.
    clock_.advance(std::chrono::seconds(119));
    const Answer soon = call("POST", "/api/v1/me/resend-verification", token);
    EXPECT_EQ(soon.status, 429);
    EXPECT_EQ(soon.body, Json({{"code", "too_soon"}}));
    clock_.advance(std::chrono::seconds(1));
    EXPECT_EQ(call("POST", "/api/v1/me/resend-verification", token).status, 204);
}

TEST_F(Accounts, UnknownPathsAnswerAnErrorBody) {
    // Paths under the API that match nothing still get a JSON error body, not an empty 404.
    const Answer a = call("GET", "/api/v1/nulle-part");
    EXPECT_EQ(a.status, 404);
    EXPECT_EQ(a.body, Json({{"code", "not_found"}}));
}

}  // namespace
}  // namespace zumi::testkit::store
