/*
 * Builds the two notifications requests and sends them with the session token. Each one reads the
 * token first and sends nothing without it. The server's answer comes back from api_request_json
 * as it arrived.
 */
#include "client/src/social/notifications_list.hpp"

#include "client/src/api/session_file.hpp"

namespace zumi {

std::string notifications_page_path(std::optional<std::int64_t> before) {
    std::string path =
        std::string(kNotificationsPath) + "?limit=" + std::to_string(kNotificationsPageSize);
    if (before) path += "&before=" + std::to_string(*before);
    return path;
}

std::expected<nlohmann::json, ErrorCode> account_notifications(const ApiClient& client,
                                                               std::optional<std::int64_t> before,
                                                               const Environment& env) {
    std::optional<std::string> token = load_session_token(env);
    if (!token) return std::unexpected(Error::unauthorized);
    return api_request_json(client, token, http::Method::get, notifications_page_path(before),
                            std::nullopt);
}

std::expected<nlohmann::json, ErrorCode> account_notifications_read(
    const ApiClient& client, const std::optional<std::vector<std::int64_t>>& ids,
    const Environment& env) {
    std::optional<std::string> token = load_session_token(env);
    if (!token) return std::unexpected(Error::unauthorized);
    nlohmann::json body = nlohmann::json::object();
    // Absent ids send an explicit null member rather than leaving "ids" out; an empty list sends
    // [].
    body["ids"] = ids ? nlohmann::json(*ids) : nlohmann::json(nullptr);
    return api_request_json(client, token, http::Method::post, kNotificationsReadPath, body);
}

}  // namespace zumi
