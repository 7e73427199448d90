/*
 * Library commands for the signed-in user. account_library fetches the entries and writes them
 * back as JSON text. account_acquire posts a slug to the same path and answers the user record.
 * Both return unauthorized before sending any request when no session is stored.
 */
#include "client/src/account/library.hpp"

#include <nlohmann/json.hpp>
#include <vector>

#include "client/src/api/session_file.hpp"
#include "client/src/api/user_record.hpp"

namespace zumi {

std::expected<std::string, ErrorCode> account_library(const ApiClient& client,
                                                      const Environment& env) {
    auto token = require_session_token(env);
    if (!token) return std::unexpected(std::move(token.error()));
    auto entries = api_request<std::vector<LibraryEntry>>(client, *token, http::Method::get,
                                                          kLibraryPath, std::nullopt);
    if (!entries) return std::unexpected(std::move(entries.error()));
    // The answer is written again from the parsed entries rather than passed on as the response
    // body.
    return json::write(*entries);
}

std::expected<std::string, ErrorCode> account_acquire(const ApiClient& client,
                                                      const std::string& slug,
                                                      const Environment& env) {
    auto token = require_session_token(env);
    if (!token) return std::unexpected(std::move(token.error()));
    // Same path as the listing, but a POST with {"slug": slug}; the answer is read as a User, not
    // as a library entry.
    auto user = api_request<User>(client, *token, http::Method::post, kLibraryPath,
                                  nlohmann::json::object({{"slug", slug}}));
    if (!user) return std::unexpected(std::move(user.error()));
    return serialize_user_response(*user);
}

}  // namespace zumi
