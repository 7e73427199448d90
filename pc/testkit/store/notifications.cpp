// Notification lists, read marks and the notifications pushed to the live streams.

#include <algorithm>
#include <charconv>

#include "testkit/store/store_state.hpp"

namespace zumi::testkit::store {
namespace {

// Used when the "limit" text is empty; kMaxPageSize caps any explicit limit.
constexpr std::int64_t kDefaultPageSize = 20;
constexpr std::int64_t kMaxPageSize = 100;

// The whole text must be an integer. "12abc", " 12" and "+5" are refused, while a leading '-' is
// allowed.
std::optional<std::int64_t> parse_integer(const std::string& text) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

Json item_json(const Notification& n) {
    return Json{{"id", n.id},     {"kind", n.kind}, {"read", n.read}, {"created_at", n.created_at},
                {"data", n.data}, {"push", n.push}};
}

}  // namespace

// Callers hold mutex_; this only counts entries whose read flag is false.
std::int64_t StoreState::unread_count(const Account& a) const {
    return std::ranges::count_if(a.notifications, [](const Notification& n) { return !n.read; });
}

// Takes no lock, so callers must already hold mutex_, as push_notification does. Ids come from a
// single increasing counter, so later notifications have larger ids, which paging by "before"
// relies on.
void StoreState::notify(const std::string& uid, const std::string& kind, Json data, bool push) {
    Account& a = account(uid);
    a.notifications.push_back(Notification{next_notification_id_++, kind, false, iso_time(clock_()),
                                           std::move(data), push});
    // The live event carries the new unread count together with the appended item.
    events_.publish_data(
        uid, Json{{"unread", unread_count(a)}, {"notification", item_json(a.notifications.back())}}
                 .dump());
}

Result<Json> StoreState::notifications(const std::string& uid, const std::string& limit_text,
                                       const std::string& before_text) {
    const auto limit =
        limit_text.empty() ? std::optional(kDefaultPageSize) : parse_integer(limit_text);
    // An empty "before" means no upper bound, so the newest page is returned.
    const auto before = before_text.empty() ? std::optional(INT64_MAX) : parse_integer(before_text);
    // The limit must be between 1 and 100. Any integer is accepted for "before", and a negative
    // one simply matches nothing.
    if (!limit || *limit < 1 || *limit > kMaxPageSize || !before)
        return std::unexpected(ApiFailure{400, "invalid_request"});
    std::lock_guard lock(mutex_);
    const Account& a = account(uid);
    Json items = Json::array();
    // Walks newest to oldest and keeps ids strictly below "before". With ids 1 to 30 and limit 20,
    // the first page is 30 to 11. Passing before=11 then gives 10 to 1.
    for (auto it = a.notifications.rbegin(); it != a.notifications.rend(); ++it) {
        if (std::ssize(items) == *limit) break;
        if (it->id < *before) items.push_back(item_json(*it));
    }
    return Json{{"items", std::move(items)}, {"unread", unread_count(a)}};
}

Result<Json> StoreState::mark_read(const std::string& uid, const Json& body) {
    if (!body.is_object() || !body.contains("ids"))
        return std::unexpected(ApiFailure{400, "invalid_request"});
    const Json& ids = body["ids"];
    // "ids": null marks everything read. An array must hold only integers, and ids that match no
    // notification are ignored.
    if (!ids.is_null() && (!ids.is_array() || !std::ranges::all_of(ids, [](const Json& i) {
            return i.is_number_integer();
        })))
        return std::unexpected(ApiFailure{400, "invalid_request"});
    std::lock_guard lock(mutex_);
    Account& a = account(uid);
    for (Notification& n : a.notifications)
        if (ids.is_null() ||
            std::ranges::any_of(ids, [&](const Json& i) { return i.get<std::int64_t>() == n.id; }))
            n.read = true;
    // This event holds only the unread count, without a "notification" key, and is sent even when
    // nothing changed.
    const Json answer{{"unread", unread_count(a)}};
    events_.publish_data(uid, answer.dump());
    return answer;
}

Result<Json> StoreState::push_notification(const Json& body) {
    // "username" and "kind" must be strings. "data", if present, must be an object and defaults to
    // {}. "push", if present, must be a boolean and defaults to true.
    if (!body.is_object() || !body.contains("username") || !body["username"].is_string() ||
        !body.contains("kind") || !body["kind"].is_string() ||
        (body.contains("data") && !body["data"].is_object()) ||
        (body.contains("push") && !body["push"].is_boolean()))
        return std::unexpected(ApiFailure{400, "invalid_request"});
    std::lock_guard lock(mutex_);
    Account* a = find_username(body["username"].get<std::string>());
    if (!a) return std::unexpected(ApiFailure{404, "user_not_found"});
    notify(a->id, body["kind"].get<std::string>(), body.value("data", Json::object()),
           body.value("push", true));
    // notify has just appended the new entry, so back() is the notification it created.
    return item_json(a->notifications.back());
}

}  // namespace zumi::testkit::store
