#pragma once
// The end of the application: the user's presence on this computer is withdrawn, within a few
// seconds whatever the network does.

#include <chrono>

#include "client/src/social/presence_loop.hpp"
#include "common/files/known_folders.hpp"
#include "shell/app.hpp"

namespace zumi {

// The run-event hook. On Exit with a session token, sends the presence withdrawal with the
// application's HTTP client and waits for it at most `bound`; without a token nothing is sent.
void on_client_exit(App& app, const RunEvent& event, const Environment& env = process_environment,
                    std::chrono::milliseconds bound = kPresenceOfflineBound);

}  // namespace zumi
