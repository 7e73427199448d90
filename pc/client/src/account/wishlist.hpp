#pragma once
// The account's wishlist: wishing or unwishing one game, and sending a list of slugs to the
// server's wishlist. Both need the signed-in user ("unauthorized" without a session, nothing
// sent), answer compact JSON text for the page or an error code, and block their thread (run
// them as runtime tasks).

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/api/api_client.hpp"
#include "common/files/known_folders.hpp"
#include "common/http/http_client.hpp"
#include "common/json/strict.hpp"

namespace zumi {

inline constexpr std::string_view kWishlistPath = "/api/v1/me/wishlist";

// One wished game as the server lists it; `added_at` is carried, not interpreted.
struct WishlistEntry {
    std::string slug;
    std::string added_at;
};

// PUT (on) or DELETE (off) "/api/v1/me/wishlist/<slug>"; answers null. The slug becomes part of
// the path, so one outside the slug rule is "invalid_slug" and nothing is sent (a slash, a dot
// or a question mark would reach another endpoint with the user's token).
[[nodiscard]] std::expected<std::string, ErrorCode> account_wish(const ApiClient& client,
                                                   const std::string& slug, bool on,
                                                   const Environment& env = process_environment);

// POST {"slugs":[...]} (in the given order, duplicates kept); answers the server's wishlist,
// each entry with `slug` and `added_at`. One unusable entry, or a 204 answer, is "api_error".
[[nodiscard]] std::expected<std::string, ErrorCode> account_wishlist_sync(
    const ApiClient& client, const std::vector<std::string>& slugs,
    const Environment& env = process_environment);

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::WishlistEntry> {
    static constexpr std::tuple list{
        required("slug", &zumi::WishlistEntry::slug),
        required("added_at", &zumi::WishlistEntry::added_at),
    };
};
