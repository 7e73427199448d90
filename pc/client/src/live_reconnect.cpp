/*
 * Passes the page's reconnect on to the live loop, the presence heartbeat and the play-time queue,
 * so each acts on the new session.
 */
#include "client/src/live_reconnect.hpp"

namespace zumi {

void notifications_reconnect(const Live& live, const Presence& presence, Runtime& runtime,
                             PlaytimeContext playtime) {
    live.wake->notify_all();
    live.wake->notify_one();
    presence.wake->notify_one();
    start_playtime_flush(runtime, std::move(playtime));
}

}  // namespace zumi
