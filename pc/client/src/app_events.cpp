/*
 * Forwards an event to the app with its payload parsed as JSON, and drops events whose payload
 * does not parse.
 */
#include "client/src/app_events.hpp"

namespace zumi {

void AppEventSink::emit(std::string_view event, std::string payload_json) {
    Json payload = Json::parse(payload_json, nullptr, false);
    if (payload.is_discarded()) return;
    app_.emit(std::string(event), std::move(payload));
}

}  // namespace zumi
