#pragma once
// The live notification loop: while a session token exists, one event stream stays open and
// every event it brings reaches the page (and, for pushed notifications, the desktop). It
// reconnects on its own schedule, and at once when its wake signal fires (after each sign-in and
// sign-out). No failure is ever reported: failures only choose the next wait.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>

#include "client/src/api/api_client.hpp"
#include "client/src/app/event_sink.hpp"
#include "client/src/social/live_state.hpp"
#include "common/files/known_folders.hpp"
#include "common/runtime/runtime.hpp"
#include "shell/facilities/desktop_notifications.hpp"

namespace zumi {

// The back-off delay's first value, also the wait after a stream that ended.
inline constexpr std::chrono::milliseconds kLiveFirstDelay = std::chrono::seconds(5);
inline constexpr std::chrono::milliseconds kLiveMaxDelay = std::chrono::seconds(60);
// The wait when signed out, or when the server refused the token.
inline constexpr std::chrono::milliseconds kLiveLongWait = std::chrono::hours(1);
// The longest silence of a healthy stream.
inline constexpr std::chrono::milliseconds kLiveReadBound = std::chrono::seconds(60);
// The longest wait for the answer's status and headers.
inline constexpr std::chrono::milliseconds kLiveHeadBound = std::chrono::seconds(60);
// The most text of an unfinished event that one connection may hold.
inline constexpr std::size_t kLiveMaxPending = 1024 * 1024;

struct LiveTimings {
    std::chrono::milliseconds first_delay = kLiveFirstDelay;
    std::chrono::milliseconds max_delay = kLiveMaxDelay;
    std::chrono::milliseconds long_wait = kLiveLongWait;
    std::chrono::milliseconds read_bound = kLiveReadBound;
    std::chrono::milliseconds head_bound = kLiveHeadBound;
    std::size_t max_pending = kLiveMaxPending;
};

// What ended one cycle of the loop.
enum class CycleEnd { signed_out, failed, unauthorized, ended, woken };

// The back-off delay, owned by the loop for the life of the process.
class LiveBackoff {
  public:
    explicit LiveBackoff(const LiveTimings& timings)
        : first_(timings.first_delay),
          max_(timings.max_delay),
          long_(timings.long_wait),
          delay_(first_) {}

    // The wait before the next cycle; the delay changes as the cycle's end says: doubled (up to
    // the maximum) after a failure, back to the first delay after a stream that ended.
    std::chrono::milliseconds wait_after(CycleEnd end);

  private:
    std::chrono::milliseconds first_, max_, long_, delay_;
};

// What the loop takes from the application. Copies share everything.
struct LiveContext {
    Live live;
    ApiClient client;
    std::shared_ptr<EventSink> events;
    std::shared_ptr<shell::DesktopNotifications> notifications;
    // Whether the main window exists and is both visible and focused (the shell's cached window
    // state; never waits for the main loop).
    std::function<bool()> main_window_in_foreground;
    Environment env = process_environment;  // locates "session.json"
    LiveTimings timings{};
};

// Runs until `stop` is requested: load the token, stream (raced with the wake signal), wait
// (raced with the wake signal), again.
void live_loop(const LiveContext& app, std::stop_token stop);

// The loop as a task on `runtime`, ended by the runtime's stop; returns at once.
void start_live_loop(Runtime& runtime, LiveContext app);

}  // namespace zumi
