#pragma once
// The account's library: the games it owns, and acquiring one more. Both need the signed-in
// user ("unauthorized" without a session, nothing sent), answer compact JSON text for the page
// or an error code, and block their thread (run them as runtime tasks).

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "common/files/known_folders.hpp"
#include "common/http/http_client.hpp"
#include "common/json/strict.hpp"

namespace zumi {

inline constexpr std::string_view kLibraryPath = "/api/v1/me/library";

// One owned game as the server lists it; the time texts are carried, not interpreted.
struct LibraryEntry {
    std::string slug;
    std::string title;
    std::int64_t price_paid_mga = 0;  // ariary
    std::string acquired_at;
    std::int32_t playtime_minutes = 0;
    std::optional<std::string> last_played_at;
};

// GET the library: the server's list, each entry with its six members, in the server's order.
// One unusable entry, or a 204 answer, is "api_error".
[[nodiscard]] std::expected<std::string, ErrorCode> account_library(const ApiClient& client,
                                                      const Environment& env = process_environment);

// POST {"slug"}: answers the User that the server sends back (its new balance). An
// "unauthorized" from the server is passed on; the session file stays.
[[nodiscard]] std::expected<std::string, ErrorCode> account_acquire(const ApiClient& client,
                                                      const std::string& slug,
                                                      const Environment& env = process_environment);

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::LibraryEntry> {
    using E = zumi::LibraryEntry;
    static constexpr std::tuple list{
        required("slug", &E::slug),
        required("title", &E::title),
        required("price_paid_mga", &E::price_paid_mga),
        required("acquired_at", &E::acquired_at),
        optional("playtime_minutes", &E::playtime_minutes),
        optional("last_played_at", &E::last_played_at),
    };
};
