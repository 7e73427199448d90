#pragma once
// Where the native side's named events for the page go.

#include <string>
#include <string_view>

namespace zumi {

// Implementations hand each event to the shell, which delivers it to every page of the
// application on the main thread. `emit` may be called from any thread and must return at once
// (it queues); events emitted by one thread reach the page in the order of the calls. Delivery
// failures (no page loaded) are the sink's to ignore.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void emit(std::string_view event, std::string payload_json) = 0;
};

}  // namespace zumi
