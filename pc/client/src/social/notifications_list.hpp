#pragma once
// The signed-in user's notifications, page by page, and the read marks: two authorised
// requests whose answers reach the page unchanged. The live stream that tells the page when to
// reload lives beside them in the notifications module.

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/api/api_client.hpp"
#include "common/files/known_folders.hpp"
#include "common/http/http_client.hpp"

namespace zumi {

inline constexpr std::string_view kNotificationsPath = "/api/v1/me/notifications";
inline constexpr std::string_view kNotificationsReadPath = "/api/v1/me/notifications/read";
inline constexpr int kNotificationsPageSize = 20;

// "/api/v1/me/notifications?limit=20", followed by "&before=" and the cursor in decimal when
// there is one.
std::string notifications_page_path(std::optional<std::int64_t> before);

// GET one page of notifications (older than `before` when given). Answers the server's JSON as
// it came (null for 204); "unauthorized" without a session, nothing sent.
[[nodiscard]] std::expected<nlohmann::json, ErrorCode> account_notifications(
    const ApiClient& client, std::optional<std::int64_t> before,
    const Environment& env = process_environment);

// POST {"ids": the list in the order given, or null when absent} to mark notifications read.
// Answers as `account_notifications` does.
[[nodiscard]] std::expected<nlohmann::json, ErrorCode> account_notifications_read(
    const ApiClient& client, const std::optional<std::vector<std::int64_t>>& ids,
    const Environment& env = process_environment);

}  // namespace zumi
