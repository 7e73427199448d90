/*
 * Fetches the store's catalogue with one GET that carries no token, then parses the answer
 * strictly into game records and writes them back out. The page therefore only receives records
 * that passed validation, each with every member present.
 */
#include "client/src/api/catalog.hpp"

#include "client/src/api/game_records.hpp"

namespace zumi {

std::expected<std::string, ErrorCode> list_games(const ApiClient& client,
                                                 std::chrono::milliseconds timeout) {
    http::Request request{.method = http::Method::get,
                          .url = client.base_url + std::string(kGamesPath)};
    request.limits.total = timeout;

    auto response = client.http.send(std::move(request));
    if (!response) return std::unexpected(Error::api_unreachable);
    // Any status outside 200–299 fails here, before the body is read.
    if (response->status() < 200 || response->status() > 299) {
        return std::unexpected(Error::api_error);
    }
    auto body = response->read_at_most(kMaxApiAnswerBytes);
    if (!body) return std::unexpected(Error::api_error);
    auto games = read_game_list(*body);
    if (!games) return std::unexpected(Error::api_error);
    return write_game_list(*games);
}

}  // namespace zumi
