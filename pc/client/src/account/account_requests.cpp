/*
 * Turns an absent session token into the unauthorized code, so a command can return before sending
 * any request.
 */
#include "client/src/account/account_requests.hpp"

#include "client/src/api/session_file.hpp"

namespace zumi {

std::expected<std::string, ErrorCode> require_session_token(const Environment& env) {
    auto token = load_session_token(env);
    if (!token) return std::unexpected(ErrorCode(kUnauthorized));
    return std::move(*token);
}

}  // namespace zumi
