#pragma once
// The page's catalogue command: the store's list of games, fetched anew at every call.

#include <chrono>
#include <expected>
#include <string>

#include "client/src/api/api_client.hpp"
#include "common/http/http_client.hpp"

namespace zumi {

inline constexpr std::string_view kGamesPath = "/api/v1/games";
// Bounds the whole exchange, from connecting to the body's last byte.
inline constexpr std::chrono::milliseconds kCatalogTimeout = std::chrono::seconds(8);

// GET base URL + "/api/v1/games", without token. Answers the list as the page receives it
// (every record with all its members), or "api_unreachable" when no answer head came in time,
// or "api_error" for a status outside 2xx (its body unread), a body cut short or late, or a
// body that is not exactly one array of valid games (one bad game fails the list).
[[nodiscard]] std::expected<std::string, ErrorCode> list_games(
    const ApiClient& client, std::chrono::milliseconds timeout = kCatalogTimeout);

}  // namespace zumi
