/*
 * At application exit, withdraws presence with the saved token within a time bound; any other
 * event, no token or no HTTP client means nothing is sent.
 */
#include "client/src/app/app_exit.hpp"

#include "client/src/api/session_file.hpp"

namespace zumi {

void on_client_exit(App& app, const RunEvent& event, const Environment& env,
                    std::chrono::milliseconds bound) {
    if (event.kind != RunEvent::Kind::Exit) return;
    auto token = load_session_token(env);
    if (!token) return;
    if (auto* client = app.state<ApiClient>()) presence_offline(*client, *token, bound);
}

}  // namespace zumi
