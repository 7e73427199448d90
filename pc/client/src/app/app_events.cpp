/*
 * Passes page events to the shell after checking that the payload is JSON text; a failed check
 * drops the event.
 */
#include "client/src/app/app_events.hpp"

namespace zumi {

void AppEventSink::emit(std::string_view event, std::string payload_json) {
    auto payload = JsonText::from(std::move(payload_json));
    if (!payload) return;
    app_.emit(std::string(event), std::move(*payload));
}

}  // namespace zumi
