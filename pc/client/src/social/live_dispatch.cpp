/*
 * Routes one stream event. A "friends" event becomes a bare page signal. Any other event whose
 * data is valid JSON goes to the page and may also become a desktop toast.
 */
#include "client/src/social/live_dispatch.hpp"

#include "client/src/social/toast.hpp"

namespace zumi {

void dispatch_live_event(const StreamEvent& event, const LiveOutlets& out) {
    if (event.name == kFriendsEvent) {
        out.events.emit(kFriendsEvent, "null");
        return;
    }
    if (!event.data) return;
    std::optional<nlohmann::json> value = json::parse_value(*event.data);
    if (!value) return;
    out.events.emit(kNotificationsEvent, json::dump_compact(*value));

    // The data is read again as a LiveEvent; the page event above has already gone out even when
    // this read fails.
    auto live = json::read<LiveEvent>(*event.data);
    if (!live || !live->notification || !wants_toast(*live->notification)) return;
    if (out.main_window_in_foreground && out.main_window_in_foreground()) return;
    ToastText toast = toast_text(*live->notification);
    out.notifications.show(std::move(toast.title), std::move(toast.body));
}

}  // namespace zumi
