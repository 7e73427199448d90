#pragma once
// What one event of the live notification stream does: page events, and a desktop toast for a
// pushed notification while the main window is not in the foreground.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "client/src/app/event_sink.hpp"
#include "client/src/social/event_stream.hpp"
#include "common/json/strict.hpp"
#include "shell/facilities/desktop_notifications.hpp"

namespace zumi {

inline constexpr std::string_view kNotificationsEvent = "notifications";
inline constexpr std::string_view kFriendsEvent = "friends";

// The data of a notification event, as far as the client reads it.
struct LiveEvent {
    std::optional<nlohmann::json> notification;
};

// Where the events go. `main_window_in_foreground` tells whether the main window exists and is
// both visible and focused; it must answer from any thread without waiting for the main loop
// (a failed query answers false); without it the window counts as not in the foreground.
struct LiveOutlets {
    EventSink& events;
    shell::DesktopNotifications& notifications;
    const std::function<bool()>& main_window_in_foreground;
};

// "friends" (the name exactly) → the page event "friends" with null. Any other name with data
// that is one JSON text → the page event "notifications" with that value, then a toast when its
// member `notification` has `push` true and the main window is not in the foreground. Everything
// else is dropped without a word.
void dispatch_live_event(const StreamEvent& event, const LiveOutlets& out);

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::LiveEvent> {
    static constexpr std::tuple list{optional("notification", &LiveEvent::notification)};
};
