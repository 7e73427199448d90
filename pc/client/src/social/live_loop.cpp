/*
 * Runs the live notification cycles. Each cycle reads the token, streams until the body ends or
 * the wake signal or the stop cuts it, then waits for as long as LiveBackoff says. One local stop
 * source joins the process stop and the wake signal, so live_stream watches a single token, and
 * one backoff object carries the delay from cycle to cycle.
 */
#include "client/src/social/live_loop.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "client/src/social/live_dispatch.hpp"
#include "client/src/social/live_stream.hpp"
#include "client/src/api/session_file.hpp"

namespace zumi {

namespace {

// One stream, abandoned at once when the wake signal fires or `stop` is requested.
CycleEnd stream_until_woken(const LiveContext& app, const std::string& token,
                            std::stop_token stop) {
    std::stop_source cut;
    // The callback and the subscription live only for this cycle, so a wake fired after the stream
    // returns does not touch a dead stop source.
    std::stop_callback forward_stop(stop, [&cut] { cut.request_stop(); });
    WakeSignal::Subscription wake = app.live.wake->subscribe([&cut] { cut.request_stop(); });

    const LiveOutlets out{*app.events, *app.notifications, app.main_window_in_foreground};
    const StreamLimits limits{.head = app.timings.head_bound,
                              .read = app.timings.read_bound,
                              .max_pending = app.timings.max_pending};
    const StreamOutcome outcome = live_stream(
        app.client, token, [&out](const StreamEvent& event) { dispatch_live_event(event, out); },
        limits, cut.get_token());

    // The wake is checked before the outcome, since a cut stream's outcome tells nothing.
    if (wake.woken()) return CycleEnd::woken;
    switch (outcome) {
        case StreamOutcome::failed:
            return CycleEnd::failed;
        case StreamOutcome::unauthorized:
            return CycleEnd::unauthorized;
        case StreamOutcome::ended:
            break;
    }
    return CycleEnd::ended;
}

}  // namespace

std::chrono::milliseconds LiveBackoff::wait_after(CycleEnd end) {
    switch (end) {
        case CycleEnd::signed_out:
        // Signed-out and refused-token cycles wait long and leave delay_ as it is.
        case CycleEnd::unauthorized:
            return long_;
        case CycleEnd::failed:
            // With the default timings, failures give waits of 10, 20 and 40 s, then 60 s from the
            // fourth on.
            delay_ = std::min(delay_ * 2, max_);
            return delay_;
        case CycleEnd::ended:
            delay_ = first_;
            return delay_;
        case CycleEnd::woken:
            // A woken cycle starts the next one at once and keeps the delay.
            break;
    }
    return std::chrono::milliseconds(0);
}

void live_loop(const LiveContext& app, std::stop_token stop) {
    LiveBackoff backoff(app.timings);
    while (!stop.stop_requested()) {
        const std::optional<std::string> token = load_session_token(app.env);
        const CycleEnd end = token ? stream_until_woken(app, *token, stop) : CycleEnd::signed_out;
        // Even a wait of 0 takes a wake-up stored meanwhile, so that one wake never ends two
        // cycles.
        app.live.wake->wait_for(backoff.wait_after(end), stop);
    }
}

void start_live_loop(Runtime& runtime, LiveContext app) {
    // The task owns its copy of the context and takes the runtime's stop token, so it outlives
    // this call.
    runtime.spawn([app = std::move(app), stop = runtime.stop_token()] { live_loop(app, stop); });
}

}  // namespace zumi
