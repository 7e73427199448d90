/*
 * Carries out every REST exchange through api_request_body. It builds the request from the base
 * URL and the path, adds the bearer token and a compact JSON body when they are given, bounds the
 * whole exchange, and maps the status to a body or an error code. api_request_json and
 * api_request_status read that body further, as any JSON value or as nothing at all.
 * api_error_code reads a failed answer's body for the server's code.
 */
#include "client/src/api/api_client.hpp"

#include "common/files/utf8.hpp"

namespace zumi {

namespace {

// Blanks that may surround a JSON text.
bool is_blank(char c) {
    // These are the four whitespace characters JSON allows around a value.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::expected<http::HttpClient, std::string> build_http_client() {
    return http::HttpClient::create(
        {.user_agent = std::string(kUserAgent), .connect_timeout = kConnectTimeout});
}

std::string api_base_url(const Environment& env) {
    auto value = env(kApiUrlVariable);
    // An unset or non-UTF-8 variable falls back to the default; a set value is not otherwise
    // checked.
    if (value && is_valid_utf8(*value)) return std::move(*value);
    return std::string(kDefaultApiBaseUrl);
}

std::expected<std::optional<std::string>, ErrorCode> api_request_body(
    const ApiClient& client, const std::optional<std::string>& token, http::Method method,
    std::string_view path, const std::optional<nlohmann::json>& body,
    std::chrono::milliseconds timeout) {
    http::Request request{.method = method, .url = client.base_url + std::string(path)};
    request.limits.total = timeout;
    // A token that is not a valid header value makes the request unsendable: nothing goes out.
    if (token) request.headers.push_back({"Authorization", "Bearer " + *token});
    if (body) {
        request.headers.push_back({"Content-Type", "application/json"});
        request.body = json::dump_compact(*body);
    }

    auto response = client.http.send(std::move(request));
    if (!response) return std::unexpected(Error::api_unreachable);
    int status = response->status();
    // 204 is checked before the 2xx range, so it yields no body rather than an empty one.
    if (status == 204) return std::nullopt;
    if (status < 200 || status > 299) {
        // A failed answer's body gives the server's code when it holds an ApiError; any other
        // body, or one that cannot be read, is plain api_error.
        std::optional<std::string> server_code = api_error_code(*response);
        if (!server_code) return std::unexpected(Error::api_error);
        return std::unexpected(ErrorCode::from_server(std::move(*server_code)));
    }
    // A body over kMaxApiAnswerBytes, or one that fails to read, is api_error even though the
    // status succeeded.
    auto text = response->read_at_most(kMaxApiAnswerBytes);
    if (!text) return std::unexpected(Error::api_error);
    return std::optional<std::string>(std::move(*text));
}

std::expected<nlohmann::json, ErrorCode> api_request_json(const ApiClient& client,
                                                          const std::optional<std::string>& token,
                                                          http::Method method,
                                                          std::string_view path,
                                                          const std::optional<nlohmann::json>& body,
                                                          std::chrono::milliseconds timeout) {
    auto answer = api_request_body(client, token, method, path, body, timeout);
    if (!answer) return std::unexpected(answer.error());
    // No body is read as the JSON null.
    if (!answer->has_value()) return nlohmann::json(nullptr);
    std::optional<nlohmann::json> value = json::parse_value(**answer);
    if (!value) return std::unexpected(Error::api_error);
    return std::move(*value);
}

std::expected<void, ErrorCode> api_request_status(const ApiClient& client,
                                                  const std::optional<std::string>& token,
                                                  http::Method method, std::string_view path,
                                                  const std::optional<nlohmann::json>& body,
                                                  std::chrono::milliseconds timeout) {
    auto answer = api_request_body(client, token, method, path, body, timeout);
    if (!answer) return std::unexpected(answer.error());
    if (!answer->has_value()) return {};
    // Surrounding blanks are allowed, so " null\n" passes; any other body, "{}" or an empty one
    // included, is api_error.
    std::string_view text = **answer;
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    if (text != "null") return std::unexpected(Error::api_error);
    return {};
}

std::optional<std::string> api_error_code(http::Response& response, std::stop_token stop) {
    // The body is read up to kMaxApiAnswerBytes and must parse strictly as an ApiError; otherwise
    // there is no code.
    auto text = response.read_at_most(kMaxApiAnswerBytes, std::move(stop));
    if (!text) return std::nullopt;
    auto error = json::read<ApiError>(*text);
    if (!error) return std::nullopt;
    return std::move(error->code);
}

}  // namespace zumi
