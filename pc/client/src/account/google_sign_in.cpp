/*
 * Runs the desktop Google sign-in against the store's API. read_google_config accepts two shapes
 * of configuration answer. account_google then chains the configuration, the loopback listener, a
 * random state and PKCE verifier, the browser launch, a blocking wait for the redirect, a
 * constant-time state check, the code exchange and complete_sign_in. Each step returns early with
 * its own error code, so a session is saved only when every step succeeds.
 */
#include "client/src/account/google_sign_in.hpp"

#include <openssl/crypto.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "client/src/account/account_commands.hpp"
#include "client/src/api/session_file.hpp"
#include "client/src/api/user_record.hpp"
#include "client/src/account/pkce.hpp"

namespace zumi {
namespace {

constexpr std::size_t kStateBytes = 16;
constexpr std::size_t kVerifierBytes = 32;

// Equal length and bytes, in a time that does not depend on where they differ.
bool same_state(std::string_view received, std::string_view sent) {
    // Lengths are compared first because CRYPTO_memcmp reads sent.size() bytes from both strings;
    // when the sizes differ it is never called.
    return received.size() == sent.size() &&
           CRYPTO_memcmp(received.data(), sent.data(), sent.size()) == 0;
}

}  // namespace

std::optional<GoogleConfig> read_google_config(std::string_view body) {
    if (auto config = json::read<GoogleConfig>(body)) return std::move(*config);
    // Used when the answer is not a readable object: an array such as ["id"] or [null] gives a
    // configuration with or without an identifier, and an array of any other length gives none.
    auto single = json::read<std::vector<std::optional<std::string>>>(body);
    if (!single || single->size() != 1) return std::nullopt;
    return GoogleConfig{std::move(single->front())};
}

std::expected<std::string, ErrorCode> account_google(const ApiClient& client,
                                                     shell::Opener& opener, Runtime& runtime,
                                                     const std::function<void()>& focus_main_window,
                                                     const Environment& env,
                                                     const GoogleSignInLimits& limits) {
    const auto body =
        api_request_body(client, std::nullopt, http::Method::get, kGoogleConfigPath, std::nullopt);
    if (!body) return std::unexpected(body.error());
    // A success without a body, as for a 204, is treated like an unreadable body and ends in
    // api_error.
    const auto config = *body ? read_google_config(**body) : std::nullopt;
    if (!config) return std::unexpected(Error::api_error);
    // A readable answer with a null identifier means Google sign-in is not offered, which is a
    // different code from a malformed answer.
    if (!config->desktop_client_id) return std::unexpected(Error::google_unavailable);

    auto listener = LoopbackListener::open();
    if (!listener) return std::unexpected(Error::internal_error);
    const std::string redirect_uri = loopback_redirect_uri(listener->port());
    const auto state = random_urlsafe(kStateBytes);
    const auto verifier = random_urlsafe(kVerifierBytes);
    // A failed random draw stops the attempt before the browser is opened.
    if (!state || !verifier) return std::unexpected(Error::internal_error);
    const std::string url =
        build_google_auth_url(*config->desktop_client_id, redirect_uri, *state,
                              pkce_challenge(*verifier), limits.authorization_base);
    if (!opener.open_url(url)) return std::unexpected(Error::internal_error);

    // The listener is moved into the blocking task. The receiver is given the deadline from limits
    // and the runtime's stop token.
    auto received =
        runtime.run_blocking([listener = std::move(*listener), deadline = limits.deadline,
                              stop = runtime.stop_token()]() mutable {
            return google_callback_receiver(std::move(listener), deadline, stop);
        });
    // The outer result is the blocking task's own outcome; the inner one carries the receiver's
    // error code.
    if (!received) return std::unexpected(Error::internal_error);
    if (!*received) return std::unexpected(received->error());
    const GoogleCallback& callback = **received;
    // A state that does not match the one sent means the redirect did not come from this attempt,
    // so the code is never exchanged.
    if (!same_state(callback.state, *state)) return std::unexpected(Error::google_refused);

    // redirect_uri is the same string sent in the authorization URL, and the verifier is the value
    // whose S256 challenge went into that URL.
    const nlohmann::json exchange = {{"client", "desktop"},
                                     {"code", callback.code},
                                     {"code_verifier", *verifier},
                                     {"redirect_uri", redirect_uri}};
    const auto answer = api_request<AuthResponse>(client, std::nullopt, http::Method::post,
                                                  kGoogleExchangePath, exchange);
    if (!answer) return std::unexpected(answer.error());
    auto user = complete_sign_in(*answer, env);
    // Focus is asked for only after the session is saved, and only when a callback was given.
    if (user && focus_main_window) focus_main_window();
    return user;
}

}  // namespace zumi
