/*
 * Decides which addresses an Opener may pass on. Any byte at or below space, or DEL, refuses the
 * address. The scheme before the first colon must start with a letter and use only letters,
 * digits, '+', '-' or '.', and it is compared in lowercase, so "HTTPS:" counts as "https".
 */
#include <glib.h>

#include <algorithm>
#include <array>
#include <string>

#include "shell/facilities/opener.hpp"

namespace zumi::shell {
namespace {

bool is_scheme_char(char c) {
    return g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.';
}

// Web addresses must name a host; a bare "http:" or "http:/path" opens nothing useful.
bool has_host(const std::string& url) {
    GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return false;
    const char* host = g_uri_get_host(uri);
    const bool named = host && *host;
    g_uri_unref(uri);
    return named;
}

}  // namespace

bool url_in_opener_scope(std::string_view url) {
    if (std::ranges::any_of(url, [](char c) {
            auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7f;
        })) {
        return false;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !g_ascii_isalpha(url[0]) ||
        !std::ranges::all_of(url.substr(0, colon), is_scheme_char)) {
        return false;
    }
    std::string scheme(url.substr(0, colon));
    std::ranges::transform(scheme, scheme.begin(), [](char c) { return g_ascii_tolower(c); });

    if (scheme == "mailto" || scheme == "tel") return true;
    if (scheme == "http" || scheme == "https") {
        return url.substr(colon + 1).starts_with("//") && has_host(std::string(url));
    }
    // Every other scheme is refused, even when well formed.
    return false;
}

}  // namespace zumi::shell
