/*
 * Tests the store's desktop sign-in with Google. The client first makes a PKCE authorization
 * request to the store's authorization page, then exchanges the code at /api/v1/auth/google.
 * auth_path builds the request the client would send, with one parameter swapped or left out.
 * authorize plays the browser and pulls the code out of the redirect, and exchange posts the code
 * back with a verifier and a redirect URI. Codes serve once, so each refused case asks for a fresh
 * one.
 */
#include "testkit/store/crypto.hpp"
#include "testkit/store/tests/store_fixture.hpp"

namespace zumi::testkit::store {
namespace {

// SetUp starts the store right away, so every test here runs against the default seed and options.
class Google : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
    }

    // The query the client builds, form-encoded, with one parameter replaced or dropped.
    std::string auth_path(const std::string& key = {},
                          const std::optional<std::string>& value = {}) {
        // Parameters keep this order. A replacing value is pasted in as given, so callers pass it
        // already form-encoded.
        const std::pair<std::string, std::string> params[] = {
            {"client_id", "client-test"},
            {"redirect_uri", "http%3A%2F%2F127.0.0.1%3A" + std::to_string(kReceiverPort)},
            {"response_type", "code"},
            {"scope", "openid+email+profile"},
            {"state", kState},
            {"code_challenge", pkce_s256(kVerifier)},
            {"code_challenge_method", "S256"},
            {"prompt", "select_account"}};
        std::string query;
        for (const auto& [k, v] : params) {
            // A key with no value drops that parameter: auth_path("state", std::nullopt) gives the
            // query without state. The default empty key matches no parameter, so it yields the
            // full valid query.
            if (k == key && !value) continue;
            // The first parameter gets no ampersand before it.
            query += (query.empty() ? "" : "&") + k + "=" + (k == key ? *value : v);
        }
        return "/o/oauth2/v2/auth?" + query;
    }

    // Runs the browser's part: the authorization page redirects to the loopback receiver
    // with the state and a code. (The test client hands the Location header over decoded.)
    std::string authorize() {
        const Answer a = call("GET", auth_path());
        EXPECT_EQ(a.status, 302) << a.raw;
        const auto location = a.headers.find("Location");
        // Without a Location header the code is empty; the failed status check has already been
        // recorded above.
        if (location == a.headers.end()) return {};
        const std::string prefix = redirect_uri() + "?state=" + kState + "&code=";
        EXPECT_TRUE(location->second.starts_with(prefix)) << location->second;
        std::string code = location->second.substr(prefix.size());
        // Keeps only the code, in case the redirect carries further parameters after it.
        code = code.substr(0, code.find('&'));
        EXPECT_TRUE(code.starts_with("4/")) << "codes carry a slash, as Google's do";
        return code;
    }

    Answer exchange(const std::string& code, const std::string& verifier,
                    const std::string& redirect = redirect_uri()) {
        return call("POST", "/api/v1/auth/google", {},
                    Json{{"client", "desktop"},
                         {"code", code},
                         {"code_verifier", verifier},
                         {"redirect_uri", redirect}});
    }

    static std::string redirect_uri() {
        return "http://127.0.0.1:" + std::to_string(kReceiverPort);
    }

    // Loopback port of the desktop receiver. It appears in both the authorization request and the
    // exchange, and the two must agree.
    static constexpr int kReceiverPort = 53682;
    static constexpr const char* kState = "c3RhdGUtZGUtdGVzdC0xMjM";
    static constexpr const char* kVerifier = "dmVyaWZpZXItZGUtdGVzdC0xMjM0NTY3ODkwMTIzNDU";
};

TEST_F(Google, ConfigurationGivesTheClientId) {
    EXPECT_EQ(call("GET", "/api/v1/auth/google/config").body,
              Json({{"desktop_client_id", "client-test"}}));
}

TEST_F(Google, AuthorizationChecksThePkceRequest) {
    struct Case {
        std::string key;
        std::optional<std::string> value;  // none: parameter left out
        const char* code;
    };
    // Each case alters one parameter of an otherwise valid request and names the error the 400
    // body must contain. A missing or foreign client_id is a client error rather than a request
    // error. The redirect cases cover another host, https, and a missing port.
    const Case cases[] = {
        {"client_id", "autre", "invalid_client"},
        {"client_id", std::nullopt, "invalid_client"},
        {"redirect_uri", "http%3A%2F%2Fexemple.test%3A80", "invalid_redirect_uri"},
        {"redirect_uri", "https%3A%2F%2F127.0.0.1%3A8080", "invalid_redirect_uri"},
        {"redirect_uri", "http%3A%2F%2F127.0.0.1%3A", "invalid_redirect_uri"},
        {"response_type", "token", "invalid_request"},
        {"scope", "email", "invalid_request"},
        {"state", std::nullopt, "invalid_request"},
        {"code_challenge", "court", "invalid_request"},
        {"code_challenge_method", "plain", "invalid_request"},
        {"code_challenge_method", std::nullopt, "invalid_request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + "=" + c.value.value_or("(absent)"));
        const Answer a = call("GET", auth_path(c.key, c.value));
        EXPECT_EQ(a.status, 400);
        EXPECT_NE(a.raw.find(c.code), std::string::npos) << a.raw;
    }
}

TEST_F(Google, ExchangeSignsInWithTheRightVerifierOnly) {
    const std::string code = authorize();
    // The first exchange with the matching verifier signs in as the seed's Google e-mail. The
    // answer describes a user with Google and no password, and its token works on /api/v1/me.
    const Answer ok = exchange(code, kVerifier);
    ASSERT_EQ(ok.status, 200) << ok.raw;
    EXPECT_TRUE(ok.body["token"].is_string());
    EXPECT_EQ(ok.body["user"]["email"], "gina@zumi.test");
    EXPECT_EQ(ok.body["user"]["has_google"], true);
    EXPECT_EQ(ok.body["user"]["has_password"], false);
    EXPECT_EQ(call("GET", "/api/v1/me", ok.body["token"].get<std::string>()).body["email"],
              "gina@zumi.test");
    EXPECT_EQ(exchange(code, kVerifier).body, Json({{"code", "invalid_grant"}}))
        << "a code serves once";

    struct Case {
        const char* what;
        std::string verifier;
        std::string redirect;
    };
    // Same length as the real verifier, differing only in its first character.
    const std::string wrong = std::string(kVerifier).replace(0, 1, "X");
    const Case refused[] = {{"wrong verifier", wrong, redirect_uri()},
                            {"verifier too short", "abc", redirect_uri()},
                            {"other redirect", kVerifier, redirect_uri() + "1"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // A fresh code for each case, since a refused exchange also burns the code it was given.
        const std::string fresh = authorize();
        const Answer a = exchange(fresh, c.verifier, c.redirect);
        EXPECT_EQ(a.status, 400);
        EXPECT_EQ(a.body, Json({{"code", "invalid_grant"}}));
        EXPECT_EQ(exchange(fresh, kVerifier).body, Json({{"code", "invalid_grant"}}))
            << "a refused exchange burns the code";
    }

    const std::string late = authorize();
    // Moves the test clock 301 seconds past the authorization before exchanging, and the store
    // must then refuse this otherwise valid code.
    clock_.advance(std::chrono::seconds(301));
    EXPECT_EQ(exchange(late, kVerifier).body, Json({{"code", "invalid_grant"}}));
    // A client other than desktop gets invalid_client rather than invalid_grant, even with a bogus
    // code, so the client is judged first.
    EXPECT_EQ(call("POST", "/api/v1/auth/google", {},
                   Json{{"client", "web"},
                        {"code", "x"},
                        {"code_verifier", kVerifier},
                        {"redirect_uri", redirect_uri()}})
                  .body,
              Json({{"code", "invalid_client"}}));
}

}  // namespace
}  // namespace zumi::testkit::store
