/*
 * Builds the contexts that game launches and background tasks need from the application's managed
 * states, and starts those tasks on the given runtime. Each starter looks its states up by pointer
 * and starts nothing when one is absent. Only launch_context reports an absence, as the gathered
 * rejection text. Events reach the page through an AppEventSink wrapping the app.
 */
#include "client/src/app/app_contexts.hpp"

#include "client/src/app/app_events.hpp"
#include "client/src/app/app_window.hpp"
#include "client/src/app/command_args.hpp"

namespace zumi {

std::expected<LaunchContext, std::string> launch_context(const Invocation& call, Runtime& runtime) {
    using namespace command_args;
    // Presence is gathered first, so when both states are missing the rejection names "presence".
    auto states = gather(call, State<Presence>{"presence"}, State<ApiClient>{"client"});
    if (!states) return std::unexpected(states.error());
    auto [presence, client] = *states;
    return LaunchContext{.presence = *presence,
                         .events = std::make_shared<AppEventSink>(call.app()),
                         .runtime = &runtime,
                         .client = *client};
}

void start_playtime_flush(App& app, Runtime& runtime) {
    if (auto* client = app.state<ApiClient>()) {
        start_playtime_flush(runtime, PlaytimeContext{.client = *client});
    }
}

void start_app_presence_loop(App& app, Runtime& runtime) {
    auto* client = app.state<ApiClient>();
    auto* presence = app.state<Presence>();
    if (client == nullptr || presence == nullptr) return;
    start_presence_loop(runtime, PresenceContext{.client = *client, .presence = *presence});
}

void start_app_live_loop(App& app, Runtime& runtime) {
    auto* live = app.state<Live>();
    auto* client = app.state<ApiClient>();
    auto* toasts = app.facility<shell::DesktopNotifications>();
    if (live == nullptr || client == nullptr || toasts == nullptr) return;
    // The facility lives as long as the application: the loop only borrows it.
    std::shared_ptr<shell::DesktopNotifications> notifications(toasts,
                                                               [](shell::DesktopNotifications*) {});
    start_live_loop(runtime, LiveContext{.live = *live,
                                         .client = *client,
                                         .events = std::make_shared<AppEventSink>(app),
                                         .notifications = std::move(notifications),
                                         .main_window_in_foreground = [&app] {
                                             return main_window_in_foreground(app);
                                         }});
}

void start_background_tasks(App& app, Runtime& runtime) {
    // Order is the live loop, then the presence heartbeat, then one play-time flush; each is
    // skipped on its own when its states are missing.
    start_app_live_loop(app, runtime);
    start_app_presence_loop(app, runtime);
    start_playtime_flush(app, runtime);
}

}  // namespace zumi
