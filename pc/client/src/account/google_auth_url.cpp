/*
 * Builds the browser address for Google sign-in. form_urlencode escapes every key and value, and
 * build_google_auth_url joins the eight fixed-order pairs onto the base and path, with '?' before
 * the first pair and '&' before the rest.
 */
#include "client/src/account/google_auth_url.hpp"

#include <array>
#include <utility>

namespace zumi {

std::string loopback_redirect_uri(int port) {
    // account_google puts this same string in the authorization URL and again in the code
    // exchange, so both requests carry identical text.
    return "http://127.0.0.1:" + std::to_string(port);
}

std::string form_urlencode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The byte is read as unsigned so that bytes above 127 index kHex correctly, e.g. UTF-8
        // lead byte 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || c == '*' || c == '-' || c == '.' ||
                          c == '_';
        if (kept) {
            out.push_back(c);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
    return out;
}

std::string build_google_auth_url(std::string_view client_id, std::string_view redirect_uri,
                                  std::string_view state, std::string_view code_challenge,
                                  std::string_view authorization_base) {
    // The scope's spaces are encoded as '+', giving scope=openid+email+profile.
    const std::array<std::pair<std::string_view, std::string_view>, 8> pairs{{
        {"client_id", client_id},
        {"redirect_uri", redirect_uri},
        {"response_type", "code"},
        {"scope", "openid email profile"},
        {"state", state},
        {"code_challenge", code_challenge},
        {"code_challenge_method", "S256"},
        {"prompt", "select_account"},
    }};
    std::string url(authorization_base);
    url += kGoogleAuthorizationPath;
    char separator = '?';
    for (const auto& [key, value] : pairs) {
        url += separator;
        url += form_urlencode(key);
        url += '=';
        url += form_urlencode(value);
        separator = '&';
    }
    return url;
}

}  // namespace zumi
