// Presence: the sources' updates, what friends see, and the "friends" events on change.

#include <algorithm>

#include "testkit/store/store_state.hpp"

namespace zumi::testkit::store {

// A fixed presence overrides everything. Otherwise only sources seen within presence_ttl count,
// and older ones only raise last_seen. The first fresh source with a game, in map order, gives
// in_game. Otherwise any fresh non-away source gives online, then away, then offline with
// last_seen if known. For example, "pc" away plus "phone" present gives online.
Json StoreState::presence_json(const Account& a) {
    if (a.fixed_presence) return *a.fixed_presence;
    const TimePoint now = clock_();
    std::optional<TimePoint> last_seen = a.last_seen;
    const PresenceUpdate* playing = nullptr;
    bool here = false, away = false;
    for (const auto& [source, p] : a.presence) {
        // A source exactly presence_ttl old is already stale.
        if (now - p.at >= limits_.presence_ttl) {
            last_seen = std::max(last_seen.value_or(p.at), p.at);
            continue;
        }
        if (p.game && !playing) playing = &p;
        (p.away ? away : here) = true;
    }
    Json out{{"status", "offline"}, {"game", nullptr}, {"last_seen", nullptr}};
    if (playing) {
        const Game* game = find_game(*playing->game);
        out["status"] = "in_game";
        out["game"] = Json{{"slug", *playing->game},
                           {"title", game ? game->summary.at("title") : Json(*playing->game)}};
    } else if (here) {
        out["status"] = "online";
    } else if (away) {
        out["status"] = "away";
    } else if (last_seen) {
        out["last_seen"] = iso_time(*last_seen);
    }
    return out;
}

Result<void> StoreState::update_presence(const std::string& uid, const Json& body) {
    // "away" must be a boolean and "source" a non-empty string. "game" must be present, either
    // null or a string.
    if (!body.is_object() || !body.contains("away") || !body["away"].is_boolean() ||
        !body.contains("source") || !body["source"].is_string() || body["source"].empty() ||
        !body.contains("game") || !(body["game"].is_null() || body["game"].is_string()))
        return std::unexpected(ApiFailure{400, "invalid_request"});
    std::lock_guard lock(mutex_);
    Account& a = account(uid);
    const Json before = presence_json(a);
    // Each source keeps only its latest update, stamped now, and other sources are left as they
    // are.
    a.presence[body["source"].get<std::string>()] = PresenceUpdate{
        body["away"].get<bool>(),
        body["game"].is_string() ? std::optional(body["game"].get<std::string>()) : std::nullopt,
        clock_()};
    // Friends get a "friends" event only when the visible presence changed, not on every
    // heartbeat.
    if (presence_json(a) != before)
        for (const std::string& f : friends_of(uid)) events_.publish_friends(f);
    return {};
}

void StoreState::withdraw_presence(const std::string& uid, const std::string& source) {
    std::lock_guard lock(mutex_);
    Account& a = account(uid);
    const Json before = presence_json(a);
    // last_seen moves only when the source existed; withdrawing an unknown source changes nothing.
    if (a.presence.erase(source) > 0) a.last_seen = clock_();
    if (presence_json(a) != before)
        for (const std::string& f : friends_of(uid)) events_.publish_friends(f);
}

}  // namespace zumi::testkit::store
