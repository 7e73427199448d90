#pragma once

// The fake store's whole state, in memory: catalogue and archives, accounts and sessions,
// libraries, wishlists, friends, notifications, presence and the Google sign-in codes.
// Every operation takes the one lock; answers are JSON in the shapes the client reads,
// failures an HTTP status with the `code` of the API's error body.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testkit/store/crypto.hpp"
#include "testkit/store/event_hub.hpp"

namespace zumi::testkit::store {

using Json = nlohmann::ordered_json;
using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;

struct ApiFailure {
    int status;
    std::string code;
};
template <class T>
using Result = std::expected<T, ApiFailure>;

// ISO 8601 UTC text with seconds, e.g. 2026-12-13T08:31:42Z.
std::string iso_time(TimePoint t);

struct Archive {
    std::shared_ptr<const std::string> bytes;
    std::string sha256;
    std::int64_t installed_size = 0;
};

struct OwnedGame {
    std::string slug;
    std::int64_t price_paid_mga = 0;
    std::string acquired_at;
    std::int32_t playtime_minutes = 0;
    std::optional<std::string> last_played_at;
};

struct WishedGame {
    std::string slug;
    std::string added_at;
};

struct Notification {
    std::int64_t id = 0;
    std::string kind;
    bool read = false;
    std::string created_at;
    Json data;
    bool push = false;
};

// One source's last presence update ("pc", ...).
struct PresenceUpdate {
    bool away = false;
    std::optional<std::string> game;
    TimePoint at;
};

struct Account {
    std::string id;
    std::string email;
    std::string display_name;
    std::string username;
    std::int64_t balance_mga = 0;
    std::string created_at;
    bool email_verified = false;
    std::string avatar = "bleu";
    std::string region;
    std::string language = "fr";
    std::string bio;
    std::string role = "player";
    std::optional<std::string> avatar_url;
    std::optional<PasswordHash> password;
    bool has_google = false;
    bool private_profile = false;  // found by search only under the exact user name

    std::vector<OwnedGame> library;
    std::vector<WishedGame> wishlist;
    std::vector<Notification> notifications;  // oldest first
    std::map<std::string, PresenceUpdate> presence;
    std::optional<TimePoint> last_seen;
    std::optional<Json> fixed_presence;  // seeded players whose presence never changes
    std::optional<TimePoint> verification_sent_at;
    std::optional<std::string> invite_code;
};

struct StoreLimits {
    std::chrono::seconds presence_ttl{180};  // a source silent this long counts as gone
    std::chrono::seconds resend_interval{120};
    std::chrono::seconds google_code_ttl{300};
    std::size_t friend_limit = 500;
    std::size_t pending_request_limit = 100;
};

class StoreState {
  public:
    StoreState(Clock clock, StoreLimits limits = {});

    // Loads the seed document and the game archives it names from `archive_dir`.
    // Fails with a message naming what is wrong.
    std::expected<void, std::string> load_seed(const Json& seed,
                                               const std::filesystem::path& archive_dir);
    // Base of the download addresses in the catalogue, e.g. http://127.0.0.1:8080.
    void set_base_url(std::string base_url);

    EventHub& events() { return events_; }

    // Catalogue and archives.
    Json catalog();
    std::optional<Archive> archive(const std::string& file);

    // Accounts and sessions.
    Result<Json> register_account(const Json& body);
    Result<Json> login(const Json& body);
    void logout(const std::string& token);
    std::optional<std::string> user_for_token(const std::string& token);
    Result<Json> me(const std::string& uid);
    Result<void> resend_verification(const std::string& uid);

    // Google sign-in: configuration, the browser's authorization step, the code exchange.
    Json google_config();
    Result<std::string> authorize_google(const std::multimap<std::string, std::string>& query);
    Result<Json> exchange_google(const Json& body);

    // Library, wishlist, play time.
    Json library(const std::string& uid);
    Result<Json> acquire(const std::string& uid, const Json& body);
    Result<void> wish(const std::string& uid, const std::string& slug, bool on);
    Result<Json> wishlist_sync(const std::string& uid, const Json& body);
    Result<void> record_playtime(const std::string& uid, const Json& body);

    // Presence.
    Result<void> update_presence(const std::string& uid, const Json& body);
    void withdraw_presence(const std::string& uid, const std::string& source);

    // Notifications.
    Result<Json> notifications(const std::string& uid, const std::string& limit,
                               const std::string& before);
    Result<Json> mark_read(const std::string& uid, const Json& body);
    Result<Json> push_notification(const Json& body);  // admin: {username, kind, data, push}

    // Friends, blocks, search and invitations.
    Json friends_overview(const std::string& uid);
    Json friend_suggestions(const std::string& uid);
    Json search_users(const std::string& uid, const std::string& query);
    Result<Json> add_friend(const std::string& uid, const Json& body);
    Result<Json> accept_friend(const std::string& uid, const std::string& username);
    Result<Json> remove_friend(const std::string& uid, const std::string& username);
    Result<Json> block(const std::string& uid, const std::string& username);
    Result<Json> unblock(const std::string& uid, const std::string& username);
    Json invite_code(const std::string& uid, bool renew);
    Result<Json> invite_info(const std::string& code);
    Result<Json> use_invite(const std::string& uid, const std::string& code);

  private:
    using Pair = std::pair<std::string, std::string>;
    struct GoogleCode {
        std::string redirect_uri;
        std::string challenge;
        TimePoint expires;
    };
    struct Game {
        Json summary;  // the seed's members of the catalogue record
        std::optional<Json> download;
    };

    // Helpers; the caller holds `mutex_`.
    Account& account(const std::string& uid) { return accounts_.at(uid); }
    Account* find_username(const std::string& username);
    Account* find_email(const std::string& email);
    const Game* find_game(const std::string& slug) const;
    Json game_json(const Game& game) const;
    std::string unique_username(const std::string& wish) const;
    Json auth_response(const std::string& uid);
    Account& create_account(Account a);

    Json user_json(const Account& a) const;
    Json person_json(const Account& a) const;
    Json presence_json(const Account& a);
    std::string relation(const std::string& uid, const std::string& other) const;
    int mutual_friends(const std::string& uid, const std::string& other) const;
    bool are_friends(const std::string& a, const std::string& b) const;
    bool blocked_either_way(const std::string& a, const std::string& b) const;
    void unfriend(const std::string& a, const std::string& b);
    void befriend(const std::string& a, const std::string& b);
    std::vector<std::string> friends_of(const std::string& uid) const;
    std::vector<const Account*> by_display_name() const;  // a stable order for lists
    Result<Account*> other_user(const std::string& uid, const std::string& username);

    void notify(const std::string& uid, const std::string& kind, Json data, bool push);
    std::int64_t unread_count(const Account& a) const;

    Clock clock_;
    StoreLimits limits_;
    EventHub events_;
    std::mutex mutex_;
    std::string base_url_;
    std::string google_client_id_;
    std::string google_email_;
    std::int64_t welcome_balance_mga_ = 0;  // balance of a newly registered account

    std::vector<Game> games_;
    std::map<std::string, Archive> archives_;
    std::map<std::string, Account> accounts_;      // by id
    std::map<std::string, std::string> sessions_;  // token -> user id
    std::set<Pair> friendships_;                   // (smaller id, larger id)
    std::set<Pair> requests_;                      // (from, to)
    std::set<Pair> blocks_;                        // (blocker, blocked)
    std::map<std::string, std::string> invites_;   // code -> user id
    std::map<std::string, GoogleCode> google_codes_;
    std::int64_t next_notification_id_ = 1;
};

}  // namespace zumi::testkit::store
