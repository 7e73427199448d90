#pragma once
// One connection to the store's live notification stream, from the request to its end.

#include <chrono>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "client/src/social/event_stream.hpp"

namespace zumi {

inline constexpr std::string_view kNotificationStreamPath = "/api/v1/me/notifications/stream";

// How one connection ended.
enum class StreamOutcome {
    failed,        // no answer (or no answer head in time), or a status neither 2xx nor 401
    unauthorized,  // status 401
    ended,         // the body ended, failed, stayed silent too long, or overfilled the buffer
};

struct StreamLimits {
    std::chrono::milliseconds head;  // wait for the answer head
    std::chrono::milliseconds read;  // each wait for more body bytes
    std::size_t max_pending;         // text of an unfinished event the connection may hold
};

// GET of the stream with the bearer token and "Accept: text/event-stream"; every event of the
// body goes to `on_event` as it completes. A stop ends it at once and closes the connection
// (the outcome then tells nothing).
StreamOutcome live_stream(const ApiClient& client, const std::string& token,
                          const std::function<void(const StreamEvent&)>& on_event,
                          const StreamLimits& limits, std::stop_token stop);

}  // namespace zumi
