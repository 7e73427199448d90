/*
 * Tests how the Google sign-in address is built: the loopback redirect URI, form encoding of
 * values, and the full authorization URL with its eight parameters in fixed order.
 */
#include "client/src/account/google_auth_url.hpp"

#include <gtest/gtest.h>

namespace zumi {
namespace {

TEST(GoogleAuthUrlTest, RedirectUriIsTheLoopbackAddressAndPortOnly) {
    EXPECT_EQ(loopback_redirect_uri(53682), "http://127.0.0.1:53682");
    EXPECT_EQ(loopback_redirect_uri(1), "http://127.0.0.1:1");
}

TEST(GoogleAuthUrlTest, FormEncodingKeepsOnlyTheUnreservedFewAndTurnsSpacesIntoPlus) {
    struct Case {
        std::string_view input, expected;
    };
    // Only letters, digits and *-._ stay as they are. Tilde is encoded too, spaces become +, and
    // non-ASCII characters are encoded per UTF-8 byte, so é gives %C3%A9.
    const Case cases[] = {
        {"AZaz09*-._", "AZaz09*-._"},
        {"openid email profile", "openid+email+profile"},
        {"http://127.0.0.1:8080", "http%3A%2F%2F127.0.0.1%3A8080"},
        {"~+&=?#%", "%7E%2B%26%3D%3F%23%25"},
        {"é", "%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(form_urlencode(c.input), c.expected) << c.input;
}

TEST(GoogleAuthUrlTest, CarriesTheEightPairsInOrder) {
    EXPECT_EQ(build_google_auth_url("id 1.apps", "http://127.0.0.1:4242", "st-_te", "ch4ll"),
              "https://accounts.google.com/o/oauth2/v2/auth?client_id=id+1.apps"
              "&redirect_uri=http%3A%2F%2F127.0.0.1%3A4242&response_type=code"
              "&scope=openid+email+profile&state=st-_te&code_challenge=ch4ll"
              "&code_challenge_method=S256&prompt=select_account");
}

// An empty client id still yields "client_id=", and the fifth argument replaces the authorization
// base.
TEST(GoogleAuthUrlTest, AnEmptyClientIdIsKeptAndTheBaseCanBeAnother) {
    const std::string url =
        build_google_auth_url("", "http://127.0.0.1:1", "s", "c", "http://127.0.0.1:9");
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:9/o/oauth2/v2/auth?client_id=&redirect_uri="))
        << url;
}

}  // namespace
}  // namespace zumi
