/*
 * Opens the notification stream and passes its body through an EventStreamParser until the body
 * ends or a limit is hit. The answer status maps to failed or unauthorized, and anything after a
 * 2xx head maps to ended.
 */
#include "client/src/social/live_stream.hpp"

#include "client/src/api/api_client.hpp"

namespace zumi {

StreamOutcome live_stream(const ApiClient& client, const std::string& token,
                          const std::function<void(const StreamEvent&)>& on_event,
                          const StreamLimits& limits, std::stop_token stop) {
    http::Request request{
        .url = client.base_url + std::string(kNotificationStreamPath),
        .headers = {{"Authorization", "Bearer " + token}, {"Accept", "text/event-stream"}},
        .limits = {.head = limits.head, .read = limits.read},
    };
    auto response = client.http.send(std::move(request), stop);
    if (!response) return StreamOutcome::failed;
    const int status = response->status();
    if (status == 401) return StreamOutcome::unauthorized;
    if (status < 200 || status > 299) return StreamOutcome::failed;

    EventStreamParser parser;
    for (;;) {
        auto piece = response->read(stop);
        // An absent or empty piece counts as ended, not failed, so the loop waits the first delay
        // rather than backing off.
        if (!piece || piece->empty()) return StreamOutcome::ended;
        for (const StreamEvent& event : parser.feed(*piece)) on_event(event);
        // The size check runs after the events are handed on, so blocks completed by this piece
        // are still delivered before the connection is dropped.
        if (parser.pending() > limits.max_pending) return StreamOutcome::ended;
    }
}

}  // namespace zumi
