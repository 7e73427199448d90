/*
 * Sends the wishlist requests through the shared API rule, each first requiring a session token.
 * account_wish answers the JSON text null once the server accepts. account_wishlist_sync answers
 * the strictly read list, written back as compact JSON.
 */
#include "client/src/account/wishlist.hpp"

#include <nlohmann/json.hpp>

#include "client/src/api/session_file.hpp"
#include "client/src/downloads/slug.hpp"

namespace zumi {

std::expected<std::string, ErrorCode> account_wish(const ApiClient& client,
                                                   const std::string& slug, bool on,
                                                   const Environment& env) {
    // The session check comes before the slug check, so without a session even a bad slug is
    // "unauthorized".
    auto token = require_session_token(env);
    if (!token) return std::unexpected(std::move(token.error()));
    if (auto valid = validate_slug(slug); !valid) return std::unexpected(std::move(valid.error()));
    const std::string path = std::string(kWishlistPath) + "/" + slug;
    auto done = api_request_status(client, *token, on ? http::Method::put : http::Method::del, path,
                                   std::nullopt);
    if (!done) return std::unexpected(std::move(done.error()));
    // On success the page is given the JSON text null.
    return "null";
}

std::expected<std::string, ErrorCode> account_wishlist_sync(const ApiClient& client,
                                                            const std::vector<std::string>& slugs,
                                                            const Environment& env) {
    auto token = require_session_token(env);
    if (!token) return std::unexpected(std::move(token.error()));
    auto entries =
        api_request<std::vector<WishlistEntry>>(client, *token, http::Method::post, kWishlistPath,
                                                nlohmann::json::object({{"slugs", slugs}}));
    if (!entries) return std::unexpected(std::move(entries.error()));
    return json::write(*entries);
}

}  // namespace zumi
