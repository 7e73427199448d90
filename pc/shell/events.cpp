/*
 * Reads event targets from page JSON and keeps subscriptions in insertion order with increasing
 * ids. It selects those an emission reaches and builds the script that passes the payload and the
 * reached handler and id pairs to the page's __zumiDeliver.
 */
#include "shell/events.hpp"

#include <algorithm>

namespace zumi {

std::expected<EventTarget, std::string> EventTarget::from_json(const Json* value) {
    // A null pointer and JSON null both mean Any; a "label" given with kind "Any" is ignored.
    if (!value || value->is_null()) return EventTarget{};
    if (!value->is_object()) return std::unexpected("an event target object");
    auto kind = value->find("kind");
    if (kind == value->end() || !kind->is_string()) return std::unexpected("a target kind");
    const auto& name = kind->get_ref<const std::string&>();
    if (name == "Any") return EventTarget{};
    EventTarget target;
    if (name == "AnyLabel") {
        target.kind = Kind::AnyLabel;
    } else if (name == "Window") {
        target.kind = Kind::Window;
    } else {
        return std::unexpected("a target kind of Any, AnyLabel or Window");
    }
    auto label = value->find("label");
    if (label == value->end() || !label->is_string()) return std::unexpected("a target label");
    target.label = label->get<std::string>();
    return target;
}

std::uint64_t SubscriptionTable::add(std::string event, EventTarget target, std::uint64_t handler) {
    // Ids start at 1 and are never reused, even after remove or clear.
    const std::uint64_t id = next_id_++;
    subscriptions_.push_back({id, std::move(event), std::move(target), handler});
    return id;
}

void SubscriptionTable::remove(std::string_view event, std::uint64_t id) {
    // Both id and event must match; a wrong event name removes nothing.
    std::erase_if(subscriptions_,
                  [&](const Subscription& s) { return s.id == id && s.event == event; });
}

std::vector<const Subscription*> SubscriptionTable::reached(
    std::string_view event, const std::optional<std::string>& window) const {
    std::vector<const Subscription*> out;
    for (const Subscription& s : subscriptions_) {
        if (s.event != event) continue;
        // With a window label, AnyLabel and Window are filtered alike, by label only; without one,
        // every subscription to the event is reached.
        if (window && s.target.kind != EventTarget::Kind::Any && s.target.label != *window) {
            continue;
        }
        out.push_back(&s);
    }
    return out;
}

std::string script_json(const Json& value) {
    // Indent -1 gives no whitespace, non-ASCII is escaped, and invalid UTF-8 is replaced instead
    // of throwing.
    return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::string delivery_script(std::string_view event, std::string_view payload,
                            const std::vector<const Subscription*>& reached) {
    Json targets = Json::array();
    // Each target is a two-element array: handler 7 with id 3 gives [7,3].
    for (const Subscription* s : reached) targets.push_back({s->handler, s->id});
    std::string script = "window.__zumiDeliver(" + script_json(std::string(event)) + ",";
    script += payload;
    return script + "," + script_json(targets) + ");";
}

}  // namespace zumi
