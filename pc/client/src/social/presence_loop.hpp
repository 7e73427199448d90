#pragma once
// The presence heartbeat: tells the store's API whether the signed-in user is at the computer,
// away from it, or playing a game started by the client. A change is sent at the next cycle (at
// once when it wakes the loop, as a game's start and end do); an unchanged presence is sent again
// about once a minute.

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "client/src/social/presence_state.hpp"
#include "common/files/known_folders.hpp"
#include "common/runtime/runtime.hpp"
#include "platform/idle_time.hpp"

namespace zumi {

inline constexpr std::string_view kPresencePath = "/api/v1/me/presence";
// The user counts as away once the last input is this old.
inline constexpr std::chrono::milliseconds kAwayAfter{600'000};
// An unchanged presence is not sent again while at most this many whole seconds have passed
// since the server accepted it.
inline constexpr std::chrono::seconds kUnchangedPresenceKept{58};
inline constexpr std::chrono::seconds kPresenceCycle{15};

// Withdrawing the user's presence on this computer, at sign-out and at exit: one request whose
// callers cannot wait long, so it gives up after a short bound whatever the network does.
inline constexpr std::string_view kPresencePcPath = "/api/v1/me/presence/pc";
inline constexpr std::chrono::milliseconds kPresenceOfflineBound = std::chrono::seconds(3);

// DELETE "/api/v1/me/presence/pc" with the token as bearer; returns when the answer came or the
// bound ran out (the request is then abandoned). Every outcome is dropped.
void presence_offline(const ApiClient& client, const std::string& token,
                      std::chrono::milliseconds bound = kPresenceOfflineBound);

using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

// What the heartbeat takes from the application. Copies share the presence state and the idle
// source.
struct PresenceContext {
    ApiClient client;
    Presence presence;
    std::shared_ptr<platform::IdleSource> idle = platform::display_idle_source();
    Environment env = process_environment;  // locates "session.json"
    MonotonicClock clock = [] { return std::chrono::steady_clock::now(); };
    std::chrono::steady_clock::duration cycle = kPresenceCycle;
};

// Away after `kAwayAfter` without input; an idle time that cannot be told counts as present.
bool is_away(std::optional<std::chrono::milliseconds> idle);

// {"away":...,"game":slug or null,"source":"pc"}
nlohmann::json presence_update_body(bool away, const std::optional<std::string>& game);

// One heartbeat and the last presence the server accepted, which only it keeps.
class PresenceHeartbeat {
  public:
    explicit PresenceHeartbeat(PresenceContext context) : context_(std::move(context)) {}

    // One cycle: without a session the last presence is forgotten; otherwise the presence is sent
    // by PUT unless it equals the last one accepted at most 58 whole seconds ago. A failed update
    // forgets the last presence, so the next cycle sends again.
    void beat();

    const PresenceContext& context() const { return context_; }

  private:
    struct Accepted {
        std::chrono::steady_clock::time_point at;  // when the answer arrived
        bool away = false;
        std::optional<std::string> game;
    };

    PresenceContext context_;
    std::optional<Accepted> last_;
};

// Beats at once, then after each wait of one cycle or until the presence's wake signal fires,
// until `stop` is requested.
void presence_loop(PresenceContext context, std::stop_token stop);

// The heartbeat as a task on `runtime`, ended by the runtime's stop token; returns at once.
void start_presence_loop(Runtime& runtime, PresenceContext context);

}  // namespace zumi
