// Reads the seed document: catalogue, archives, accounts and their relations.

#include <fstream>
#include <sstream>

#include "testkit/store/store_state.hpp"

namespace zumi::testkit::store {
namespace {

using std::chrono::days;
using std::chrono::minutes;

// Reads `bytes` little-endian bytes starting at `at`; bytes 0x01 0x02 give 0x0201. z.at throws
// std::out_of_range past the end, which installed_size turns into an error.
std::uint32_t le(const std::string& z, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(z.at(at + i));
    return v;
}

// Sum of the entries' uncompressed sizes, from the ZIP's central directory.
std::expected<std::int64_t, std::string> installed_size(const std::string& zip) {
    // 22 and 46 are the fixed sizes of the ZIP end record and of a central directory header,
    // before their variable-length names, extras and comments.
    constexpr std::uint32_t kEnd = 0x06054b50, kCentral = 0x02014b50;
    constexpr std::size_t kEndSize = 22, kCentralSize = 46;
    if (zip.size() < kEndSize) return std::unexpected("not a ZIP archive");
    // The search runs backwards from the last place the end record can start. A ZIP comment of up
    // to 0xffff bytes may follow it, so the search gives up beyond that distance or at the start
    // of the data.
    std::size_t end = zip.size() - kEndSize;
    while (le(zip, end, 4) != kEnd) {
        if (end == 0 || zip.size() - end > kEndSize + 0xffff)
            return std::unexpected("no ZIP end record");
        --end;
    }
    // Offset 16 of the end record holds where the central directory starts, and offset 10 the
    // total entry count.
    std::size_t at = le(zip, end + 16, 4);
    std::int64_t total = 0;
    // Counts or offsets that point past the data end up in the catch below, not in a read out of
    // bounds.
    try {
        for (std::uint32_t i = 0, n = le(zip, end + 10, 2); i < n; ++i) {
            if (le(zip, at, 4) != kCentral) return std::unexpected("broken ZIP central directory");
            // Offset 24 of each central header is the entry's uncompressed size. The next header
            // follows after the fixed part plus the name, extra and comment lengths at offsets 28,
            // 30 and 32.
            total += le(zip, at + 24, 4);
            at += kCentralSize + le(zip, at + 28, 2) + le(zip, at + 30, 2) + le(zip, at + 32, 2);
        }
    } catch (const std::out_of_range&) {
        return std::unexpected("truncated ZIP central directory");
    }
    return total;
}

// The file is read in binary mode so archive bytes arrive unchanged for hashing and size parsing.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// The lock is held for the whole load. Games are read before users because library and presence
// entries resolve slugs through find_game. Users come before the pair lists, which look up user
// names.
std::expected<void, std::string> StoreState::load_seed(const Json& seed,
                                                       const std::filesystem::path& archive_dir) {
    std::lock_guard lock(mutex_);
    // One instant is used, so every "..._ago" value is relative to the same now.
    const TimePoint now = clock_();
    // A missing key counts as 0 and yields now. For example, "created_days_ago": 3 gives now minus
    // three days.
    auto ago = [&](const Json& obj, const char* key, auto unit) {
        return iso_time(now - unit * obj.value(key, 0));
    };
    try {
        welcome_balance_mga_ = seed.value("welcome_balance_mga", std::int64_t{0});
        // The google section is optional, but when present both members are required. A missing
        // one throws and becomes a "seed: ..." error.
        if (const auto g = seed.find("google"); g != seed.end()) {
            google_client_id_ = g->at("desktop_client_id").get<std::string>();
            google_email_ = g->at("email").get<std::string>();
        }

        for (const Json& record : seed.at("games")) {
            // The summary starts as the full seed record; only "download" is removed from it
            // below.
            Game game{record, std::nullopt};
            for (const char* key : {"id", "slug", "title", "short_description", "price_mga"})
                if (!record.contains(key))
                    return std::unexpected("a game lacks \"" + std::string(key) + "\"");
            // A null or absent download leaves the game without one.
            if (const auto d = record.find("download"); d != record.end() && !d->is_null()) {
                game.download = *d;
                game.summary.erase("download");
                const std::string file = d->at("archive").get<std::string>();
                // Each archive file is read, sized and hashed once, even when several games name
                // it.
                if (!archives_.contains(file)) {
                    auto bytes = read_file(archive_dir / file);
                    if (!bytes) return std::unexpected(bytes.error());
                    auto size = installed_size(*bytes);
                    if (!size) return std::unexpected(file + ": " + size.error());
                    const std::string digest = sha256_hex(*bytes);
                    archives_[file] = Archive{
                        std::make_shared<const std::string>(std::move(*bytes)), digest, *size};
                }
            }
            games_.push_back(std::move(game));
        }

        for (const Json& u : seed.value("users", Json::array())) {
            Account a;
            // An empty id here makes create_account assign a random UUID.
            a.id = u.value("id", std::string());
            a.username = u.at("username").get<std::string>();
            a.email = u.at("email").get<std::string>();
            // The display name defaults to the user name, and avatar, language and role default to
            // the Account's initial values.
            a.display_name = u.value("display_name", a.username);
            a.balance_mga = u.value("balance_mga", std::int64_t{0});
            a.created_at = ago(u, "created_days_ago", days{1});
            a.email_verified = u.value("email_verified", true);
            a.avatar = u.value("avatar", a.avatar);
            a.region = u.value("region", std::string("MG"));
            a.language = u.value("language", a.language);
            a.bio = u.value("bio", std::string());
            a.role = u.value("role", a.role);
            if (u.contains("avatar_url") && !u["avatar_url"].is_null())
                a.avatar_url = u["avatar_url"].get<std::string>();
            // Only accounts given a password here can use login, which rejects accounts without
            // one.
            if (u.contains("password"))
                a.password = hash_password(u["password"].get<std::string>());
            a.has_google = u.value("has_google", false);
            a.private_profile = u.value("private", false);
            // fixed_presence holds a complete presence object: status is required, game and
            // last_seen stay null unless given.
            if (const auto p = u.find("presence"); p != u.end()) {
                Json presence{
                    {"status", p->at("status")}, {"game", nullptr}, {"last_seen", nullptr}};
                if (p->contains("game")) {
                    const Game* game = find_game(p->at("game").get<std::string>());
                    if (!game) return std::unexpected(a.username + ": unknown game in presence");
                    presence["game"] =
                        Json{{"slug", game->summary["slug"]}, {"title", game->summary["title"]}};
                }
                if (p->contains("last_seen_minutes_ago"))
                    presence["last_seen"] = ago(*p, "last_seen_minutes_ago", minutes{1});
                a.fixed_presence = std::move(presence);
            }
            for (const Json& g : u.value("library", Json::array())) {
                const std::string slug = g.at("slug").get<std::string>();
                const Game* game = find_game(slug);
                if (!game) return std::unexpected(a.username + ": unknown game " + slug);
                // The price paid is taken from the catalogue's price_mga at load time, or 0 when
                // it is missing.
                OwnedGame owned{slug, game->summary.value("price_mga", std::int64_t{0}),
                                ago(g, "days_ago", days{1}), g.value("playtime_minutes", 0),
                                std::nullopt};
                if (g.contains("last_played_days_ago"))
                    owned.last_played_at = ago(g, "last_played_days_ago", days{1});
                a.library.push_back(std::move(owned));
            }
            for (const Json& slug : u.value("wishlist", Json::array()))
                a.wishlist.push_back(
                    WishedGame{slug.get<std::string>(), ago(u, "created_days_ago", days{1})});
            // Notification ids come from one counter shared by all accounts, so they increase in
            // seed order across users.
            for (const Json& n : u.value("notifications", Json::array()))
                a.notifications.push_back(
                    Notification{next_notification_id_++, n.at("kind").get<std::string>(),
                                 n.value("read", false), ago(n, "minutes_ago", minutes{1}),
                                 n.value("data", Json::object()), n.value("push", false)});
            // User names must match exactly, while emails are compared case-insensitively through
            // find_email.
            if (find_username(a.username) || find_email(a.email))
                return std::unexpected("duplicate user " + a.username);
            create_account(std::move(a));
        }

        // Each entry must be an array of two user names. A shorter one throws through at() and
        // ends up as a "seed: ..." error.
        auto pairs = [&](const char* key, auto add) -> std::expected<void, std::string> {
            for (const Json& p : seed.value(key, Json::array())) {
                Account* a = find_username(p.at(0).get<std::string>());
                Account* b = find_username(p.at(1).get<std::string>());
                if (!a || !b)
                    return std::unexpected(std::string(key) + ": unknown user in " + p.dump());
                add(a->id, b->id);
            }
            return {};
        };
        // Friendships go through befriend; requests and blocks are stored directly as (from, to)
        // and (blocker, blocked) id pairs.
        if (auto r = pairs("friendships", [&](auto& a, auto& b) { befriend(a, b); }); !r) return r;
        if (auto r = pairs("requests", [&](auto& a, auto& b) { requests_.emplace(a, b); }); !r)
            return r;
        if (auto r = pairs("blocks", [&](auto& a, auto& b) { blocks_.emplace(a, b); }); !r)
            return r;
    } catch (const Json::exception& e) {
        return std::unexpected(std::string("seed: ") + e.what());
    }
    return {};
}

}  // namespace zumi::testkit::store
