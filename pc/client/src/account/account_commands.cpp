/*
 * Implements the password account commands over the API client and the session file. Sign-in and
 * registration share sign_in, which posts without a token and passes the AuthResponse to
 * complete_sign_in. That function saves the token before it serializes the user, so the page gets
 * a user only once the session is on disk. Logout, me and resend all read the stored token first;
 * logout always deletes the file, me only when the server rejects that token.
 */
#include "client/src/account/account_commands.hpp"

#include <nlohmann/json.hpp>

#include "client/src/api/session_file.hpp"
#include "client/src/api/user_record.hpp"

namespace zumi {

namespace {

using http::Method;

// The text the page receives as JSON null, for commands whose success carries no value.
const std::string kNull = "null";

std::expected<std::string, ErrorCode> sign_in(const ApiClient& client, std::string_view path,
                                              const nlohmann::json& body, const Environment& env) {
    // Passing std::nullopt as the token means sign-in and registration are sent without any
    // session, even when one is stored.
    auto answer = api_request<AuthResponse>(client, std::nullopt, Method::post, path, body);
    if (!answer) return std::unexpected(std::move(answer.error()));
    return complete_sign_in(*answer, env);
}

}  // namespace

std::expected<std::string, ErrorCode> complete_sign_in(const AuthResponse& answer,
                                                       const Environment& env) {
    // Saving comes first: when the file cannot be written, the error is returned and no user
    // reaches the page.
    if (auto saved = save_session(answer.token, env); !saved) {
        return std::unexpected(std::move(saved.error()));
    }
    return serialize_user_response(answer.user);
}

std::expected<std::string, ErrorCode> account_login(const ApiClient& client,
                                                    const std::string& email,
                                                    const std::string& password,
                                                    const Environment& env) {
    return sign_in(client, kLoginPath, {{"email", email}, {"password", password}}, env);
}

std::expected<std::string, ErrorCode> account_register(const ApiClient& client,
                                                       const std::string& email,
                                                       const std::string& password,
                                                       const std::string& display_name,
                                                       const Environment& env) {
    return sign_in(client, kRegisterPath,
                   {{"email", email}, {"password", password}, {"display_name", display_name}}, env);
}

std::expected<std::string, ErrorCode> account_logout(const ApiClient& client,
                                                     const Environment& env,
                                                     std::chrono::milliseconds withdrawal_bound) {
    if (auto token = load_session_token(env)) {
        // Presence is withdrawn first, using the token that the logout request then ends. Neither
        // outcome is looked at.
        presence_offline(client, *token, withdrawal_bound);
        (void)api_request_status(client, *token, Method::post, kLogoutPath, std::nullopt);
    }
    // Runs whether or not a token was found, so a missing, failed or refused server call still
    // leaves no session file behind.
    clear_session(env);
    return kNull;
}

std::expected<std::string, ErrorCode> account_me(const ApiClient& client,
                                                 const Environment& env) {
    auto token = load_session_token(env);
    if (!token) return kNull;
    auto user = api_request<User>(client, *token, Method::get, kMePath, std::nullopt);
    if (user) return serialize_user_response(*user);
    // Only unauthorized clears the session. clear_session_holding is given the token that was
    // rejected, so a newer session saved meanwhile is kept.
    if (user.error() == Error::unauthorized) {
        clear_session_holding(*token, env);
        return kNull;
    }
    // Any other error, e.g. api_unreachable, is passed on and the session file stays.
    return std::unexpected(std::move(user.error()));
}

std::expected<std::string, ErrorCode> account_resend_verification(const ApiClient& client,
                                                                  const Environment& env) {
    // With no stored session this yields unauthorized, and nothing is sent.
    auto token = require_session_token(env);
    if (!token) return std::unexpected(std::move(token.error()));
    // The answer's body means nothing here: a 2xx is success whatever it holds.
    auto answer =
        api_request_body(client, *token, Method::post, kResendVerificationPath, std::nullopt);
    if (!answer) return std::unexpected(std::move(answer.error()));
    return kNull;
}

}  // namespace zumi
