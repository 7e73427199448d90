/*
 * Checks and forwards the page's friends requests. The path must pass the escape checks and then
 * the allow list, and the method must be one of four. Only after both checks is the session token
 * read and the request sent through api_request_json.
 */
#include "client/src/social/friends.hpp"

#include <algorithm>
#include <array>

#include "client/src/api/session_file.hpp"

namespace zumi {

namespace {

// Each entry admits the path it equals (`exact`) or every path it begins.
struct AllowedPath {
    std::string_view text;
    bool exact;
};

// Prefix entries end in a slash or a question mark, so e.g. "/api/v1/me/friendsX" matches none of
// them, while the bare "/api/v1/me/friends" is admitted only exactly.
constexpr std::array kAllowedPaths{
    AllowedPath{"/api/v1/me/friends", true},  AllowedPath{"/api/v1/me/friends/", false},
    AllowedPath{"/api/v1/me/blocks/", false}, AllowedPath{"/api/v1/users/search?", false},
    AllowedPath{"/api/v1/invites/", false},
};

bool is_space_or_control(char c) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes 0x00–0x20 cover space and the C0 controls; every byte of a multi-byte UTF-8 sequence
    // is above 0x7F and passes.
    return byte <= 0x20 || byte == 0x7F;
}

bool contains_encoded_full_stop(std::string_view path) {
    // Looks at every "%2" and tests the byte after it, so "%2e" or "%2E" anywhere counts; a "%2"
    // at the very end has no byte after it and does not.
    for (std::size_t at = path.find("%2"); at != std::string_view::npos;
         at = path.find("%2", at + 1)) {
        if (at + 2 < path.size() && (path[at + 2] == 'e' || path[at + 2] == 'E')) return true;
    }
    return false;
}

// What servers may decode or normalise into a step out of the allowed endpoints, and what
// would change where the request line ends or what it means.
bool could_escape(std::string_view path) {
    if (path.find("..") != std::string_view::npos) return true;
    if (contains_encoded_full_stop(path)) return true;
    // The backslash test stops at the first '?', so a backslash in the query is allowed and one in
    // the path part is refused.
    if (path.substr(0, path.find('?')).find('\\') != std::string_view::npos) return true;
    if (path.find('#') != std::string_view::npos) return true;
    return std::ranges::any_of(path, is_space_or_control);
}

bool matches_allowed_path(std::string_view path) {
    return std::ranges::any_of(kAllowedPaths, [path](const AllowedPath& allowed) {
        return allowed.exact ? path == allowed.text : path.starts_with(allowed.text);
    });
}

}  // namespace

std::optional<http::Method> friends_method(std::string_view method) {
    if (method == "GET") return http::Method::get;
    if (method == "POST") return http::Method::post;
    if (method == "PUT") return http::Method::put;
    if (method == "DELETE") return http::Method::del;
    return std::nullopt;
}

bool friends_path_allowed(std::string_view path) {
    // Escape checks come before the prefix match, since e.g. "/api/v1/invites/../x" begins with an
    // allowed prefix.
    return !could_escape(path) && matches_allowed_path(path);
}

std::expected<nlohmann::json, ErrorCode> friends_api(const ApiClient& client,
                                                     std::string_view method, std::string_view path,
                                                     const std::optional<nlohmann::json>& body,
                                                     const Environment& env) {
    // Path and method are checked before the session file is read, so a refused request reads no
    // file and sends nothing.
    if (!friends_path_allowed(path)) return std::unexpected(Error::api_error);
    std::optional<http::Method> verb = friends_method(method);
    if (!verb) return std::unexpected(Error::api_error);
    std::optional<std::string> token = load_session_token(env);
    if (!token) return std::unexpected(Error::unauthorized);

    std::optional<nlohmann::json> sent_body;
    // A JSON null body counts as no body, so the request goes out without one.
    if (body && !body->is_null()) sent_body = body;
    return api_request_json(client, token, *verb, path, sent_body);
}

}  // namespace zumi
