#pragma once
// The one rule by which the client talks to the store's REST API: the base URL followed by the
// path, the bearer token where the request needs the user, a 15-second bound on the whole
// exchange, and one mapping of every outcome to a value or an error code.

#include <chrono>
#include <cstddef>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "client/src/error.hpp"
#include "common/files/known_folders.hpp"
#include "common/http/http_client.hpp"
#include "common/json/strict.hpp"

namespace zumi {

inline constexpr std::string_view kUserAgent = "ZumiStore/0.1.0";
inline constexpr std::chrono::milliseconds kConnectTimeout = std::chrono::seconds(10);

inline constexpr const char* kApiUrlVariable = "QUORVENADLIX_API_URL";
inline constexpr std::string_view kDefaultApiBaseUrl = "https://api.zumistore.mg";
inline constexpr std::chrono::milliseconds kApiRequestTimeout = std::chrono::seconds(15);
// The most an answer body may hold, error bodies included; a longer one is "api_error".
inline constexpr std::size_t kMaxApiAnswerBytes = 32 * 1024 * 1024;

// The server's error body: an object whose member "code" names the error.
struct ApiError {
    std::string code;
};

// The store's API as the program reaches it: the one shared HTTP client and the base URL, both
// settled at start-up. Copies share the HTTP client.
struct ApiClient {
    http::HttpClient http;
    std::string base_url;
};

// The one shared HTTP client of the program: the user agent and the connect time-out above, the
// HTTP layer's defaults otherwise. An error names why it could not be built.
[[nodiscard]] std::expected<http::HttpClient, std::string> build_http_client();

// The API base URL: "QUORVENADLIX_API_URL" exactly as set when it is valid UTF-8, else the
// built-in default. Read once, at start-up.
std::string api_base_url(const Environment& env = process_environment);

// One REST request by the rule above; the successful answer's body, none for a 204 answer.
// `timeout` is the bound on the whole exchange (callers with another rule pass theirs).
[[nodiscard]] std::expected<std::optional<std::string>, ErrorCode> api_request_body(
    const ApiClient& client, const std::optional<std::string>& token, http::Method method,
    std::string_view path, const std::optional<nlohmann::json>& body,
    std::chrono::milliseconds timeout = kApiRequestTimeout);

// The answer as any JSON value (null for 204).
[[nodiscard]] std::expected<nlohmann::json, ErrorCode> api_request_json(
    const ApiClient& client, const std::optional<std::string>& token, http::Method method,
    std::string_view path, const std::optional<nlohmann::json>& body,
    std::chrono::milliseconds timeout = kApiRequestTimeout);

// An answer that carries nothing: 204, or a 2xx body that is the literal null.
[[nodiscard]] std::expected<void, ErrorCode> api_request_status(
    const ApiClient& client, const std::optional<std::string>& token, http::Method method,
    std::string_view path, const std::optional<nlohmann::json>& body,
    std::chrono::milliseconds timeout = kApiRequestTimeout);

// The answer read strictly into a record type of the JSON toolkit (or a list of them); a 204
// answer is read as null, so it fails wherever a record or a list is expected.
template <class T>
[[nodiscard]] std::expected<T, ErrorCode> api_request(const ApiClient& client,
                                        const std::optional<std::string>& token,
                                        http::Method method, std::string_view path,
                                        const std::optional<nlohmann::json>& body,
                                        std::chrono::milliseconds timeout = kApiRequestTimeout) {
    auto answer = api_request_body(client, token, method, path, body, timeout);
    if (!answer) return std::unexpected(answer.error());
    auto value = json::read<T>(answer->has_value() ? std::string_view(**answer) : "null");
    if (!value) return std::unexpected(Error::api_error);
    return std::move(*value);
}

// For an answer whose status is outside 200..299: reads its whole body (at most
// kMaxApiAnswerBytes) and gives the code of the ApiError in it, if it holds one.
std::optional<std::string> api_error_code(http::Response& response, std::stop_token stop = {});

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::ApiError> {
    static constexpr std::tuple list{required("code", &ApiError::code)};
};
