#pragma once
// Page subscriptions to native events. A subscription names an event, a target and the page's
// handler; an emission goes either to every subscription (broadcast) or to one window, which
// reaches subscriptions of kind Any, and those of kind AnyLabel or Window with that label.
// The table is used on the main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/invocation.hpp"

namespace zumi {

struct EventTarget {
    enum class Kind { Any, AnyLabel, Window };
    Kind kind = Kind::Any;
    std::string label;

    // Reads {"kind": "Any"} or {"kind": "AnyLabel"|"Window", "label": "..."}; a missing target
    // is Any.
    static std::expected<EventTarget, std::string> from_json(const Json* value);
};

struct Subscription {
    std::uint64_t id;
    std::string event;
    EventTarget target;
    std::uint64_t handler;  // the page's callback identifier
};

class SubscriptionTable {
  public:
    std::uint64_t add(std::string event, EventTarget target, std::uint64_t handler);
    void remove(std::string_view event, std::uint64_t id);
    void clear() { subscriptions_.clear(); }

    // Subscriptions reached by an emission of `event`, to one window or (no label) to all.
    std::vector<const Subscription*> reached(std::string_view event,
                                             const std::optional<std::string>& window) const;

  private:
    std::uint64_t next_id_ = 1;
    std::vector<Subscription> subscriptions_;
};

// The script that hands one emission (its payload as JSON text) to the page's handlers, in
// subscription order.
std::string delivery_script(std::string_view event, std::string_view payload,
                            const std::vector<const Subscription*>& reached);

// Compact JSON whose text is safe inside a script (every non-ASCII character escaped).
std::string script_json(const Json& value);

}  // namespace zumi
