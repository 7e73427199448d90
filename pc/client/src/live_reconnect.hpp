#pragma once
// The page's "notifications_reconnect", sent after every sign-in and sign-out so that the
// background loops act on the new session at once.

#include "client/src/live_state.hpp"
#include "client/src/playtime.hpp"
#include "client/src/presence_state.hpp"
#include "common/runtime/runtime.hpp"

namespace zumi {

// Wakes the live loop (every wait now, and one wake-up stored for when it is between waits),
// wakes the presence heartbeat once, and starts one play-time flush. Never fails.
void notifications_reconnect(const Live& live, const Presence& presence, Runtime& runtime,
                             PlaytimeContext playtime);

}  // namespace zumi
