// Friends, friend requests, blocks, player search and invitation codes.

#include <algorithm>
#include <cctype>
#include <tuple>

#include "testkit/store/store_state.hpp"

namespace zumi::testkit::store {
namespace {

constexpr std::size_t kSuggestionLimit = 10;
constexpr std::size_t kSearchLimit = 20;
// Measured after trimming and dropping a leading '@', so "@a" counts as one character and finds
// nothing.
constexpr std::size_t kMinSearchLength = 2;
// Nine random bytes encode to a 12-character code.
constexpr std::size_t kInviteCodeBytes = 9;

// Friendships are stored under the sorted pair, so (a,b) and (b,a) are one key. Requests and
// blocks are directed pairs keyed as given: sender or blocker first.
std::pair<std::string, std::string> ordered(const std::string& a, const std::string& b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

// Lower-cases byte by byte through std::tolower.
std::string ascii_lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Json relation_answer(const char* relation) {
    return Json{{"relation", relation}};
}

}  // namespace

bool StoreState::are_friends(const std::string& a, const std::string& b) const {
    return friendships_.contains(ordered(a, b));
}

bool StoreState::blocked_either_way(const std::string& a, const std::string& b) const {
    return blocks_.contains({a, b}) || blocks_.contains({b, a});
}

// Becoming friends also clears any pending request in either direction.
void StoreState::befriend(const std::string& a, const std::string& b) {
    friendships_.insert(ordered(a, b));
    requests_.erase({a, b});
    requests_.erase({b, a});
}

// Clears pending requests both ways too, so it also serves to cancel or decline a request.
void StoreState::unfriend(const std::string& a, const std::string& b) {
    friendships_.erase(ordered(a, b));
    requests_.erase({a, b});
    requests_.erase({b, a});
}

// Linear over all friendships.
std::vector<std::string> StoreState::friends_of(const std::string& uid) const {
    std::vector<std::string> out;
    for (const auto& [a, b] : friendships_) {
        if (a == uid) out.push_back(b);
        if (b == uid) out.push_back(a);
    }
    return out;
}

// Precedence is friend, then the user's own block, then outgoing, then incoming. A block placed by
// the other side alone yields "none" here.
std::string StoreState::relation(const std::string& uid, const std::string& other) const {
    if (are_friends(uid, other)) return "friend";
    if (blocks_.contains({uid, other})) return "blocked";
    if (requests_.contains({uid, other})) return "outgoing";
    if (requests_.contains({other, uid})) return "incoming";
    return "none";
}

// Counts the other's friends that are also the user's; both lists are rebuilt on each call.
int StoreState::mutual_friends(const std::string& uid, const std::string& other) const {
    const auto mine = friends_of(uid);
    return static_cast<int>(std::ranges::count_if(friends_of(other), [&](const std::string& f) {
        return std::ranges::find(mine, f) != mine.end();
    }));
}

// Ordered by display name, then username, for stable listings. The pointers point into accounts_
// and stay valid only while it is unchanged.
std::vector<const Account*> StoreState::by_display_name() const {
    std::vector<const Account*> out;
    for (const auto& [id, a] : accounts_) out.push_back(&a);
    std::ranges::sort(out, [](const Account* x, const Account* y) {
        return std::tie(x->display_name, x->username) < std::tie(y->display_name, y->username);
    });
    return out;
}

Json StoreState::person_json(const Account& a) const {
    return Json{{"username", a.username},
                {"display_name", a.display_name},
                {"avatar", a.avatar},
                {"avatar_url", a.avatar_url ? Json(*a.avatar_url) : Json(nullptr)}};
}

// A missing user and one who has blocked the caller give the same 404, so the caller cannot tell
// the two apart. The self check comes after.
Result<Account*> StoreState::other_user(const std::string& uid, const std::string& username) {
    Account* other = find_username(username);
    // A player who blocked the user is not to be found by them.
    if (!other || blocks_.contains({other->id, uid}))
        return std::unexpected(ApiFailure{404, "user_not_found"});
    if (other->id == uid) return std::unexpected(ApiFailure{400, "cannot_friend_self"});
    return other;
}

// The relation strings "incoming", "outgoing" and "blocked" are also the answer's keys, so out[r]
// files each account in the right list. "none" is skipped, and only friends carry presence.
Json StoreState::friends_overview(const std::string& uid) {
    std::lock_guard lock(mutex_);
    Json out{{"friends", Json::array()},
             {"incoming", Json::array()},
             {"outgoing", Json::array()},
             {"blocked", Json::array()}};
    for (const Account* a : by_display_name()) {
        if (a->id == uid) continue;
        const std::string r = relation(uid, a->id);
        if (r == "friend") {
            Json person = person_json(*a);
            person["presence"] = presence_json(*a);
            out["friends"].push_back(std::move(person));
        } else if (r != "none") {
            out[r].push_back(person_json(*a));
        }
    }
    return out;
}

// Candidates are other, public accounts with no block either way, no relation, and at least one
// mutual friend. The stable sort orders by mutual count, highest first, keeping accounts_ order
// among ties, and the result is capped at 10.
Json StoreState::friend_suggestions(const std::string& uid) {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<int, const Account*>> found;
    for (const auto& [id, a] : accounts_) {
        if (id == uid || a.private_profile || blocked_either_way(uid, id) ||
            relation(uid, id) != "none")
            continue;
        if (const int mutual = mutual_friends(uid, id); mutual > 0) found.emplace_back(mutual, &a);
    }
    std::ranges::stable_sort(found, [](const auto& x, const auto& y) { return x.first > y.first; });
    Json out = Json::array();
    for (const auto& [mutual, a] : found) {
        if (out.size() == kSuggestionLimit) break;
        Json person = person_json(*a);
        person["relation"] = "none";
        person["mutual"] = mutual;
        out.push_back(std::move(person));
    }
    return out;
}

// Example: "  @Ab " becomes "ab", and an all-blank query becomes empty and returns []. An exact
// username match is listed even for a private profile. Otherwise the profile must be public and
// match by username prefix or display-name substring. People the caller blocked are still found,
// while people who blocked the caller are not. At most 20 results, in display-name order.
Json StoreState::search_users(const std::string& uid, const std::string& query) {
    std::string q = query;
    q.erase(0, q.find_first_not_of(" \t"));
    q.erase(q.find_last_not_of(" \t") + 1);
    if (!q.empty() && q.front() == '@') q.erase(0, 1);
    q = ascii_lower(q);
    Json out = Json::array();
    if (q.size() < kMinSearchLength) return out;
    std::lock_guard lock(mutex_);
    for (const Account* a : by_display_name()) {
        if (out.size() == kSearchLimit) break;
        if (a->id == uid || blocks_.contains({a->id, uid})) continue;
        const bool exact = a->username == q;
        const bool partial =
            a->username.starts_with(q) || ascii_lower(a->display_name).find(q) != std::string::npos;
        if (!exact && (a->private_profile || !partial)) continue;
        Json person = person_json(*a);
        person["relation"] = relation(uid, a->id);
        person["mutual"] = mutual_friends(uid, a->id);
        out.push_back(std::move(person));
    }
    return out;
}

// Already being friends or having a pending outgoing request returns that relation unchanged, with
// no notification. An incoming request is accepted instead. The friend limit counts only the
// caller's friends and applies to both paths. Example: with pending_request_limit 3 and three
// outgoing requests, a fourth gets 429.
Result<Json> StoreState::add_friend(const std::string& uid, const Json& body) {
    if (!body.is_object() || !body.contains("username") || !body["username"].is_string())
        return std::unexpected(ApiFailure{400, "invalid_request"});
    std::lock_guard lock(mutex_);
    auto other = other_user(uid, body["username"].get<std::string>());
    if (!other) return std::unexpected(other.error());
    const std::string oid = (*other)->id;
    // The caller's own block is refused with 409 here. The other side's block was already answered
    // 404 by other_user.
    if (blocks_.contains({uid, oid})) return std::unexpected(ApiFailure{409, "user_blocked"});
    const std::string r = relation(uid, oid);
    if (r == "friend" || r == "outgoing") return Json{{"relation", r}};
    if (friends_of(uid).size() >= limits_.friend_limit)
        return std::unexpected(ApiFailure{409, "friend_limit"});
    Account& me = account(uid);
    if (r == "incoming") {
        befriend(uid, oid);
        notify(oid, "friend_accepted", person_json(me), true);
    } else {
        const auto pending =
            std::ranges::count_if(requests_, [&](const Pair& p) { return p.first == uid; });
        if (static_cast<std::size_t>(pending) >= limits_.pending_request_limit)
            return std::unexpected(ApiFailure{429, "too_many_requests"});
        requests_.emplace(uid, oid);
        notify(oid, "friend_request", person_json(me), true);
    }
    events_.publish_friends(uid);
    events_.publish_friends(oid);
    // r can only be "none" or "incoming" at this point, so the answer is "friend" after an accept
    // and "outgoing" after a new request.
    return relation_answer(r == "incoming" ? "friend" : "outgoing");
}

// Only a request sent by the other player to the caller can be accepted. The friend limit is
// checked for the caller only.
Result<Json> StoreState::accept_friend(const std::string& uid, const std::string& username) {
    std::lock_guard lock(mutex_);
    auto other = other_user(uid, username);
    if (!other) return std::unexpected(other.error());
    const std::string oid = (*other)->id;
    if (!requests_.contains({oid, uid}))
        return std::unexpected(ApiFailure{404, "request_not_found"});
    if (friends_of(uid).size() >= limits_.friend_limit)
        return std::unexpected(ApiFailure{409, "friend_limit"});
    befriend(uid, oid);
    notify(oid, "friend_accepted", person_json(account(uid)), true);
    events_.publish_friends(uid);
    events_.publish_friends(oid);
    return relation_answer("friend");
}

// Succeeds even when the two were not friends, and also drops pending requests either way. The
// answer is the relation afterwards, "blocked" if the caller had blocked them.
Result<Json> StoreState::remove_friend(const std::string& uid, const std::string& username) {
    std::lock_guard lock(mutex_);
    auto other = other_user(uid, username);
    if (!other) return std::unexpected(other.error());
    const std::string oid = (*other)->id;
    unfriend(uid, oid);
    events_.publish_friends(uid);
    events_.publish_friends(oid);
    return Json{{"relation", relation(uid, oid)}};
}

// Ends any friendship and pending requests, then records the directed block. Repeating it leaves a
// single entry.
Result<Json> StoreState::block(const std::string& uid, const std::string& username) {
    std::lock_guard lock(mutex_);
    auto other = other_user(uid, username);
    if (!other) return std::unexpected(other.error());
    const std::string oid = (*other)->id;
    unfriend(uid, oid);
    blocks_.emplace(uid, oid);
    events_.publish_friends(uid);
    events_.publish_friends(oid);
    return relation_answer("blocked");
}

// Removes only the caller's own block and refreshes only the caller's streams. It answers "none"
// even when nothing was blocked.
Result<Json> StoreState::unblock(const std::string& uid, const std::string& username) {
    std::lock_guard lock(mutex_);
    auto other = other_user(uid, username);
    if (!other) return std::unexpected(other.error());
    blocks_.erase({uid, (*other)->id});
    events_.publish_friends(uid);
    return relation_answer("none");
}

// The code is created on first use and kept until renew. Renewing removes the old code from
// invites_, so it stops resolving.
Json StoreState::invite_code(const std::string& uid, bool renew) {
    std::lock_guard lock(mutex_);
    Account& a = account(uid);
    if (renew || !a.invite_code) {
        if (a.invite_code) invites_.erase(*a.invite_code);
        a.invite_code = random_token(kInviteCodeBytes);
        invites_[*a.invite_code] = uid;
    }
    return Json{{"code", *a.invite_code}};
}

// Anyone can look up a code; the answer shows the inviter's public profile.
Result<Json> StoreState::invite_info(const std::string& code) {
    std::lock_guard lock(mutex_);
    const auto it = invites_.find(code);
    if (it == invites_.end()) return std::unexpected(ApiFailure{404, "invite_not_found"});
    return Json{{"code", code}, {"inviter", person_json(account(it->second))}};
}

// Accepting an invitation befriends directly, with no friend limit check. Someone already a friend
// succeeds with no notification or event. A block either way gives 409.
Result<Json> StoreState::use_invite(const std::string& uid, const std::string& code) {
    std::lock_guard lock(mutex_);
    const auto it = invites_.find(code);
    if (it == invites_.end()) return std::unexpected(ApiFailure{404, "invite_not_found"});
    const std::string inviter = it->second;
    if (inviter == uid) return std::unexpected(ApiFailure{400, "cannot_friend_self"});
    if (blocked_either_way(uid, inviter)) return std::unexpected(ApiFailure{409, "user_blocked"});
    if (!are_friends(uid, inviter)) {
        befriend(uid, inviter);
        notify(inviter, "friend_accepted", person_json(account(uid)), true);
        events_.publish_friends(uid);
        events_.publish_friends(inviter);
    }
    return relation_answer("friend");
}

}  // namespace zumi::testkit::store
