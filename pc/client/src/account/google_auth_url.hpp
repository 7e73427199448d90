#pragma once
// The address of Google's authorization page for one sign-in attempt with a loopback redirect.

#include <string>
#include <string_view>

namespace zumi {

// Scheme and host of Google's OAuth 2.0 authorization endpoint, and its path. Tests point the
// base at the fake store, which serves the same path.
inline constexpr std::string_view kGoogleAuthorizationBase = "https://accounts.google.com";
inline constexpr std::string_view kGoogleAuthorizationPath = "/o/oauth2/v2/auth";

// "http://127.0.0.1:" and the port in decimal, no path, no trailing slash.
std::string loopback_redirect_uri(int port);

// application/x-www-form-urlencoded: ASCII letters, digits, "*", "-", "." and "_" stay, a space
// becomes "+", every other byte "%" and two upper-case hexadecimal digits.
std::string form_urlencode(std::string_view text);

// The authorization URL: the endpoint, then client_id, redirect_uri, response_type=code,
// scope="openid email profile", state, code_challenge, code_challenge_method=S256 and
// prompt=select_account, in this order, each form-encoded.
std::string build_google_auth_url(std::string_view client_id, std::string_view redirect_uri,
                                  std::string_view state, std::string_view code_challenge,
                                  std::string_view authorization_base = kGoogleAuthorizationBase);

}  // namespace zumi
