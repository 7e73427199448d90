#pragma once
// The request operations of the account commands: the common REST rule, with the successful
// answer read strictly into the record the caller expects. A 204 answer or a body that is not
// that record is "api_error"; any other failure keeps the rule's code.

#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "client/src/api/user_record.hpp"
#include "common/files/known_folders.hpp"

namespace zumi {

// For sign-in and registration (an AuthResponse) and the Google sign-in configuration.
template <class Record>
std::expected<Record, ErrorCode> auth_request(const http::HttpClient& client, http::Method method,
                                              std::string_view path,
                                              const std::optional<std::string>& token,
                                              const std::optional<nlohmann::json>& body) {
    return api_request<Record>(client, token, method, path, body);
}

// For the requests whose answer is the user record.
inline std::expected<User, ErrorCode> request_user(const http::HttpClient& client,
                                                   http::Method method, std::string_view path,
                                                   const std::optional<std::string>& token,
                                                   const std::optional<nlohmann::json>& body) {
    return api_request<User>(client, token, method, path, body);
}

// The session token for a command that needs the user; "unauthorized" when nobody is signed in,
// so the command sends nothing.
std::expected<std::string, ErrorCode> require_session_token(const Environment& env);

}  // namespace zumi
