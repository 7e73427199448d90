#pragma once
// The page command `account_google`: sign-in with a Google account through the system browser,
// by the OAuth 2.0 authorization code flow for native applications with PKCE (S256). The store's
// API gives the client identifier and exchanges the code; the browser comes back to a one-shot
// receiver on 127.0.0.1 (loopback_receiver.hpp).

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "client/src/account/google_auth_url.hpp"
#include "client/src/account/loopback_receiver.hpp"
#include "common/files/known_folders.hpp"
#include "common/http/http_client.hpp"
#include "common/json/strict.hpp"
#include "common/runtime/runtime.hpp"
#include "shell/facilities/opener.hpp"

namespace zumi {

inline constexpr std::string_view kGoogleConfigPath = "/api/v1/auth/google/config";
inline constexpr std::string_view kGoogleExchangePath = "/api/v1/auth/google";

// The store's answer about Google sign-in; no identifier means it is not offered.
struct GoogleConfig {
    std::optional<std::string> desktop_client_id;
};

// The configuration answer: an object read strictly by member name, or an array holding exactly
// the one value (text or null). None when it is neither.
std::optional<GoogleConfig> read_google_config(std::string_view body);

// What tests change: where the authorization page is, and how long the redirect may take.
struct GoogleSignInLimits {
    std::string_view authorization_base = kGoogleAuthorizationBase;
    std::chrono::steady_clock::duration deadline = kGoogleReceiverDeadline;
};

// Runs one sign-in attempt: fetches the configuration, opens the loopback listener, opens
// Google's page in the browser through `opener`, waits for the redirect on the runtime's
// blocking pool, checks the state, exchanges the code, saves the session and asks for the main
// window's focus (`focus_main_window`, called from this thread once the session is saved).
// Answers the signed-in User as JSON text for the page. Codes: the request rule's,
// "google_unavailable", "google_cancelled", "google_refused", "internal_error", "disk_error".
// Blocks its thread: run it as a runtime task.
[[nodiscard]] std::expected<std::string, ErrorCode> account_google(const ApiClient& client,
                                                     shell::Opener& opener, Runtime& runtime,
                                                     const std::function<void()>& focus_main_window,
                                                     const Environment& env = process_environment,
                                                     const GoogleSignInLimits& limits = {});

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::GoogleConfig> {
    static constexpr std::tuple list{
        optional("desktop_client_id", &zumi::GoogleConfig::desktop_client_id)};
};
