// Catalogue records, the library, the wishlist and play time.

#include <algorithm>

#include "testkit/store/store_state.hpp"

namespace zumi::testkit::store {
namespace {

// Inclusive upper bound on the minutes that one record_playtime call may add. A value of 1440
// passes, while 1441 is refused with 400.
constexpr std::int64_t kMaxPlaytimeMinutes = 1440;

// The catalogue record's members in the order the client writes them, with the value
// each takes when the seed leaves it out.
const std::vector<std::pair<const char*, Json>>& summary_members() {
    // Built once on the first call and then shared. game_json fills every key listed here, so each
    // catalogue record carries all of them even when the seed names only a few. A null fallback
    // means the member has no default. "download" is overwritten whenever the game has a download
    // entry.
    static const std::vector<std::pair<const char*, Json>> members{
        {"id", nullptr},
        {"slug", nullptr},
        {"title", nullptr},
        {"short_description", ""},
        {"price_mga", 0},
        {"cover_url", nullptr},
        {"platforms", Json::array({"windows"})},
        {"studio", ""},
        {"description", ""},
        {"genres", Json::array()},
        {"icon_url", nullptr},
        {"screenshots", Json::array()},
        {"version", ""},
        {"download", nullptr},
        {"studio_slug", ""},
        {"tags", Json::array()},
        {"old_price_mga", nullptr},
        {"made_in_mg", false},
        {"rating", 0.0},
        {"rating_count", 0},
        {"features", Json::array()},
        {"languages", Json::array()},
        {"age_rating", ""},
        {"release_date", nullptr},
        {"updated", ""},
        {"size", 0},
        {"requirements", nullptr},
        {"android", nullptr},
        {"popularity", 0},
        {"featured_rank", nullptr},
        {"demo", false},
        {"sale_ends_at", nullptr}};
    return members;
}

// Searching resumes just past the inserted text, so a `to` that contains `from` is not expanded
// again. For example, "{base}/x/{base}" with "{base}"→"B" gives "B/x/B".
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Linear scan over games_, comparing each summary's "slug". Every summary must hold a string
// "slug", or at/get_ref throws. Returns a pointer into games_, or nullptr when nothing matches.
// The methods below call it while holding mutex_.
const StoreState::Game* StoreState::find_game(const std::string& slug) const {
    const auto it = std::ranges::find_if(games_, [&](const Game& g) {
        return g.summary.at("slug").get_ref<const std::string&>() == slug;
    });
    return it == games_.end() ? nullptr : &*it;
}

// Only the listed members are copied: seed keys not in summary_members are dropped, and absent
// ones take their fallback.
Json StoreState::game_json(const Game& game) const {
    Json out = Json::object();
    for (const auto& [key, fallback] : summary_members()) {
        const auto it = game.summary.find(key);
        out[key] = it != game.summary.end() ? *it : fallback;
    }
    // The download entry names an archive file, which must already be in archives_ or at() throws.
    // The URL, size and hash come from the loaded archive, not from the seed.
    if (game.download) {
        const Json& d = *game.download;
        const std::string& file = d.at("archive").get_ref<const std::string&>();
        const Archive& archive = archives_.at(file);
        const std::string port = base_url_.substr(base_url_.rfind(':') + 1);
        Json mirrors = Json::array();
        for (const Json& m : d.value("mirrors", Json::array()))
            mirrors.push_back(replace_all(replace_all(m.get<std::string>(), "{base}", base_url_),
                                          "{port}", port));
        out["download"] = Json{{"url", base_url_ + "/archives/" + file},
                               {"size", static_cast<std::int64_t>(archive.bytes->size())},
                               {"sha256", archive.sha256},
                               {"installed_size", archive.installed_size},
                               {"launch", d.at("launch")},
                               {"mirrors", std::move(mirrors)}};
        // Only a seed without "size" takes the archive's installed size. A game with no download
        // keeps the fallback 0.
        if (!game.summary.contains("size")) out["size"] = archive.installed_size;
    }
    return out;
}

// The whole list is built under the lock, so it reflects one consistent moment.
Json StoreState::catalog() {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const Game& g : games_) list.push_back(game_json(g));
    return list;
}

// Answers by value under the lock, or nullopt for an unknown file name.
std::optional<Archive> StoreState::archive(const std::string& file) {
    std::lock_guard lock(mutex_);
    const auto it = archives_.find(file);
    if (it == archives_.end()) return std::nullopt;
    return it->second;
}

// Games are listed in acquisition order. A slug no longer in the catalogue still appears, with the
// slug itself as its title.
Json StoreState::library(const std::string& uid) {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const OwnedGame& g : account(uid).library) {
        const Game* game = find_game(g.slug);
        list.push_back(
            Json{{"slug", g.slug},
                 {"title", game ? game->summary.at("title") : Json(g.slug)},
                 {"price_paid_mga", g.price_paid_mga},
                 {"acquired_at", g.acquired_at},
                 {"playtime_minutes", g.playtime_minutes},
                 {"last_played_at", g.last_played_at ? Json(*g.last_played_at) : Json(nullptr)}});
    }
    return list;
}

// The body is validated before the lock is taken. Owning the game already skips any charge, and
// the call still answers with the user record, so repeating a purchase is harmless. Example:
// balance 5000, price 3000 → balance 2000, the game is appended with 0 minutes and no last-played
// time, it leaves the wishlist, and a purchase notification is sent.
Result<Json> StoreState::acquire(const std::string& uid, const Json& body) {
    if (!body.is_object() || !body.contains("slug") || !body["slug"].is_string())
        return std::unexpected(ApiFailure{400, "invalid_request"});
    const std::string slug = body["slug"].get<std::string>();
    std::lock_guard lock(mutex_);
    const Game* game = find_game(slug);
    if (!game) return std::unexpected(ApiFailure{404, "game_not_found"});
    Account& a = account(uid);
    const bool owned =
        std::ranges::any_of(a.library, [&](const OwnedGame& g) { return g.slug == slug; });
    if (!owned) {
        // A game whose summary has no "price_mga" counts as free.
        const std::int64_t price = game->summary.value("price_mga", std::int64_t{0});
        // A balance equal to the price is enough, leaving 0. A balance of 2999 against 3000 gets
        // 402 and nothing changes.
        if (a.balance_mga < price) return std::unexpected(ApiFailure{402, "insufficient_balance"});
        a.balance_mga -= price;
        a.library.push_back(OwnedGame{slug, price, iso_time(clock_()), 0, std::nullopt});
        std::erase_if(a.wishlist, [&](const WishedGame& w) { return w.slug == slug; });
        notify(uid, "purchase",
               Json{{"slug", slug},
                    {"title", game->summary.at("title")},
                    {"price_mga", price},
                    {"image", game->summary.value("cover_url", Json(nullptr))}},
               true);
    }
    // The answer reflects any charge just made.
    return user_json(a);
}

// Removing never consults the catalogue and succeeds even when the slug was not listed. Adding
// requires a catalogue game, and an entry already listed keeps its first added_at.
Result<void> StoreState::wish(const std::string& uid, const std::string& slug, bool on) {
    std::lock_guard lock(mutex_);
    Account& a = account(uid);
    const bool listed =
        std::ranges::any_of(a.wishlist, [&](const WishedGame& w) { return w.slug == slug; });
    if (!on) {
        std::erase_if(a.wishlist, [&](const WishedGame& w) { return w.slug == slug; });
        return {};
    }
    if (!find_game(slug)) return std::unexpected(ApiFailure{404, "game_not_found"});
    if (!listed) a.wishlist.push_back(WishedGame{slug, iso_time(clock_())});
    return {};
}

// Merges rather than replaces: nothing is removed, unknown slugs are skipped silently, and a slug
// repeated in the request is added once. The whole body is checked before any change, so one
// non-string entry refuses all of them with 400. The answer is the full wishlist in stored order.
Result<Json> StoreState::wishlist_sync(const std::string& uid, const Json& body) {
    if (!body.is_object() || !body.contains("slugs") || !body["slugs"].is_array() ||
        !std::ranges::all_of(body["slugs"], [](const Json& s) { return s.is_string(); }))
        return std::unexpected(ApiFailure{400, "invalid_request"});
    std::lock_guard lock(mutex_);
    Account& a = account(uid);
    for (const Json& s : body["slugs"]) {
        const std::string slug = s.get<std::string>();
        const bool listed =
            std::ranges::any_of(a.wishlist, [&](const WishedGame& w) { return w.slug == slug; });
        if (!listed && find_game(slug)) a.wishlist.push_back(WishedGame{slug, iso_time(clock_())});
    }
    Json list = Json::array();
    for (const WishedGame& w : a.wishlist)
        list.push_back(Json{{"slug", w.slug}, {"added_at", w.added_at}});
    return list;
}

// Checks run in this order: 400 for a malformed body or minutes outside 0..1440, then 404 for an
// unknown game, then 403 when the user does not own it. Even 0 minutes stamps last_played_at.
Result<void> StoreState::record_playtime(const std::string& uid, const Json& body) {
    if (!body.is_object() || !body.contains("slug") || !body["slug"].is_string() ||
        !body.contains("minutes") || !body["minutes"].is_number_integer() ||
        body["minutes"].get<std::int64_t>() < 0 ||
        body["minutes"].get<std::int64_t>() > kMaxPlaytimeMinutes)
        return std::unexpected(ApiFailure{400, "invalid_request"});
    const std::string slug = body["slug"].get<std::string>();
    std::lock_guard lock(mutex_);
    if (!find_game(slug)) return std::unexpected(ApiFailure{404, "game_not_found"});
    Account& a = account(uid);
    const auto owned =
        std::ranges::find_if(a.library, [&](const OwnedGame& g) { return g.slug == slug; });
    if (owned == a.library.end()) return std::unexpected(ApiFailure{403, "not_owned"});
    // minutes is at most 1440 here, so the narrowing cast keeps it exactly. Repeated calls
    // accumulate.
    owned->playtime_minutes += static_cast<std::int32_t>(body["minutes"].get<std::int64_t>());
    owned->last_played_at = iso_time(clock_());
    return {};
}

}  // namespace zumi::testkit::store
