#pragma once
// The friends proxy: the page's friends features (list, requests, blocks, player search,
// invitation links) reach the store's API through this one narrow command. It forwards a
// request the page describes with the session's bearer token, so the token never leaves the
// native side, and refuses any path outside the friends endpoints and any other method.

#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "common/files/known_folders.hpp"
#include "common/http/http_client.hpp"

namespace zumi {

// The method the proxy accepts: exactly "GET", "POST", "PUT" or "DELETE"; none otherwise.
std::optional<http::Method> friends_method(std::string_view method);

// Whether the proxy may send `path` (with its query) as it is. Refused: a path that could
// climb out of the friends endpoints once a server decodes or normalises it (".." anywhere, an
// encoded full stop "%2e" in either case, a backslash before the query), a fragment mark "#",
// a space or a control byte anywhere, and every path that neither equals "/api/v1/me/friends"
// nor begins with "/api/v1/me/friends/", "/api/v1/me/blocks/", "/api/v1/users/search?" or
// "/api/v1/invites/" (bytes compared exactly).
bool friends_path_allowed(std::string_view path);

// Checks the path, then the method ("api_error" for either, also when signed out), then the
// session ("unauthorized", nothing sent), and sends `method` to the API base URL followed by
// `path` verbatim with the bearer token and, when `body` is present and not null, `body` as the
// JSON request body. Answers the server's JSON as it came (null for 204) or the request's error
// code.
[[nodiscard]] std::expected<nlohmann::json, ErrorCode> friends_api(const ApiClient& client,
                                                     std::string_view method, std::string_view path,
                                                     const std::optional<nlohmann::json>& body,
                                                     const Environment& env = process_environment);

}  // namespace zumi
