#pragma once
// The password account commands of the page: sign-in, registration, sign-out, the current user
// and a new verification e-mail. Each answers compact JSON text for the page or an error code,
// and blocks its thread for the requests (run them as runtime tasks). `env` locates
// "session.json"; the session token never reaches the page, the password is only sent.

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "client/src/social/presence_loop.hpp"
#include "client/src/api/user_record.hpp"
#include "common/files/known_folders.hpp"
#include "common/http/http_client.hpp"

namespace zumi {

inline constexpr std::string_view kLoginPath = "/api/v1/auth/login";
inline constexpr std::string_view kRegisterPath = "/api/v1/auth/register";
inline constexpr std::string_view kLogoutPath = "/api/v1/auth/logout";
inline constexpr std::string_view kMePath = "/api/v1/me";
inline constexpr std::string_view kResendVerificationPath = "/api/v1/me/resend-verification";

// POST {"email","password"} without token; saves the new session and answers its User.
// Codes: the request rule's, "disk_error" when the session file could not be written.
[[nodiscard]] std::expected<std::string, ErrorCode> account_login(const ApiClient& client,
                                                    const std::string& email,
                                                    const std::string& password,
                                                    const Environment& env = process_environment);

// POST {"display_name","email","password"} without token; then as `account_login`.
[[nodiscard]] std::expected<std::string, ErrorCode> account_register(
    const ApiClient& client, const std::string& email, const std::string& password,
    const std::string& display_name, const Environment& env = process_environment);

// The end of every successful sign-in (password or Google): keeps the token in "session.json"
// and answers the User, or "disk_error".
[[nodiscard]] std::expected<std::string, ErrorCode> complete_sign_in(const AuthResponse& answer,
                                                       const Environment& env);

// With a session: withdraws the presence (bounded), then POSTs the sign-out; both outcomes are
// ignored. Deletes "session.json" in every case and answers null; never fails.
[[nodiscard]] std::expected<std::string, ErrorCode> account_logout(
    const ApiClient& client, const Environment& env = process_environment,
    std::chrono::milliseconds withdrawal_bound = kPresenceOfflineBound);

// The signed-in User, or null without a session (nothing sent). When the server answers
// "unauthorized", the session that it rejected is deleted (a newer one stays) and the answer is
// null; every other code is passed on and the file stays.
[[nodiscard]] std::expected<std::string, ErrorCode> account_me(const ApiClient& client,
                                                 const Environment& env = process_environment);

// Asks for a new verification e-mail: null for any 2xx answer, whatever its body; the server's
// code, "api_error" for a refusal without one, "api_unreachable", or "unauthorized" without a
// session (nothing sent).
[[nodiscard]] std::expected<std::string, ErrorCode> account_resend_verification(
    const ApiClient& client, const Environment& env = process_environment);

}  // namespace zumi
