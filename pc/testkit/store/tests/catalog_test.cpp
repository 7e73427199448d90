/*
 * Checks the fake store's catalogue and archive hosting: member order and download metadata of the
 * game list, HTTP range handling, mirror paths, the library, wishlist and playtime rules, a whole
 * purchase-and-download run, and the throttled archive host. Download metadata is compared with
 * archive_bytes and sha256_hex, so the listed size and digest must match the bytes actually
 * served. Tests that need other store options stop the running store, change options_ and call
 * start again.
 */
#include <openssl/sha.h>

#include "testkit/store/crypto.hpp"
#include "testkit/store/tests/store_fixture.hpp"

namespace zumi::testkit::store {
namespace {

class Catalog : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
    }
};

TEST_F(Catalog, GamesCarryAll32MembersInOrderWithRealDownloads) {
    const Answer a = call("GET", "/api/v1/games");
    ASSERT_EQ(a.status, 200);
    // The seeded catalogue has three games; index 0 is the paid game and index 2 the demo without
    // an archive.
    ASSERT_EQ(a.body.size(), 3u);
    const std::vector<std::string> order{"id",
                                         "slug",
                                         "title",
                                         "short_description",
                                         "price_mga",
                                         "cover_url",
                                         "platforms",
                                         "studio",
                                         "description",
                                         "genres",
                                         "icon_url",
                                         "screenshots",
                                         "version",
                                         "download",
                                         "studio_slug",
                                         "tags",
                                         "old_price_mga",
                                         "made_in_mg",
                                         "rating",
                                         "rating_count",
                                         "features",
                                         "languages",
                                         "age_rating",
                                         "release_date",
                                         "updated",
                                         "size",
                                         "requirements",
                                         "android",
                                         "popularity",
                                         "featured_rank",
                                         "demo",
                                         "sale_ends_at"};
    // Every game, with or without a download, must list all 32 members in exactly this order.
    for (const Json& game : a.body) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : game.items()) keys.push_back(key);
        EXPECT_EQ(keys, order);
    }
    const Json& paid = a.body[0];
    const std::string base = store_->base_url();
    EXPECT_EQ(paid["rating"], 4.5);
    // The expected object reuses installed_size from the answer because it depends on the
    // archive's entries; it is bounded separately below. The first mirror is the path
    // MirrorsAndMissingArchives expects to answer 503, and the main archive URL comes last.
    EXPECT_EQ(paid["download"],
              Json({{"url", base + "/archives/jeu.zip"},
                    {"size", archive_bytes().size()},
                    {"sha256", sha256_hex(archive_bytes())},
                    {"installed_size", paid["download"]["installed_size"]},
                    {"launch", "bin/jeu"},
                    {"mirrors",
                     {base + "/mirrors/panne/archives/jeu.zip", base + "/archives/jeu.zip"}}}));
    EXPECT_GT(paid["download"]["installed_size"].get<std::int64_t>(), 100000)
        << "the unpacked size of the entries";
    // The game's top-level size equals the unpacked size, not the archive's byte count.
    EXPECT_EQ(paid["size"], paid["download"]["installed_size"]);
    // The third game has no archive, so download is null; as a demo it also has a 0.0 rating and
    // no cover.
    EXPECT_EQ(a.body[2]["download"], nullptr);
    EXPECT_EQ(a.body[2]["demo"], true);
    EXPECT_EQ(a.body[2]["rating"], 0.0);
    EXPECT_EQ(a.body[2]["cover_url"], nullptr);
}

TEST_F(Catalog, ArchiveHostAnswersRanges) {
    const std::string& zip = archive_bytes();
    const std::size_t size = zip.size();
    const std::string total = "/" + std::to_string(size);
    struct Case {
        std::string range;
        int status;
        std::string content_range;
        std::size_t first, length;
    };
    const Case cases[] = {
        {"", 200, "", 0, size},
        {"bytes=0-", 206, "bytes 0-" + std::to_string(size - 1) + total, 0, size},
        {"bytes=1000-", 206, "bytes 1000-" + std::to_string(size - 1) + total, 1000, size - 1000},
        {"bytes=" + std::to_string(size - 1) + "-", 206,
         "bytes " + std::to_string(size - 1) + "-" + std::to_string(size - 1) + total, size - 1, 1},
        {"bytes=10-19", 206, "bytes 10-19" + total, 10, 10},
        {"bytes=-5", 206,
         "bytes " + std::to_string(size - 5) + "-" + std::to_string(size - 1) + total, size - 5, 5},
        {"bytes=" + std::to_string(size) + "-", 416, "bytes *" + total, 0, 0},
        {"bytes=" + std::to_string(size + 500) + "-", 416, "bytes *" + total, 0, 0},
        {"bytes=0-1,5-6", 200, "", 0, size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        httplib::Headers headers;
        // The first case sends no Range header at all, so the plain request must get 200.
        if (!c.range.empty()) headers.emplace("Range", c.range);
        const Answer a = call("GET", "/archives/jeu.zip", {}, std::nullopt, headers);
        EXPECT_EQ(a.status, c.status);
        const auto content_range = a.headers.find("Content-Range");
        // A missing Content-Range counts as the empty string, which the 200 cases expect.
        EXPECT_EQ(content_range == a.headers.end() ? "" : content_range->second, c.content_range);
        // For 416 cases first and length are 0, so the body must be empty as well.
        EXPECT_EQ(a.raw, zip.substr(c.first, c.length));
    }
}

TEST_F(Catalog, MirrorsAndMissingArchives) {
    struct Case {
        const char* path;
        int status;
    };
    // The secours mirror serves the archive, the panne mirror answers 503, and the bare directory
    // path counts as a missing archive.
    const Case cases[] = {{"/mirrors/secours/archives/jeu.zip", 200},
                          {"/mirrors/panne/archives/jeu.zip", 503},
                          {"/archives/inconnu.zip", 404},
                          {"/archives/", 404}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Answer a = call("GET", c.path);
        EXPECT_EQ(a.status, c.status);
        // Only successful answers are compared with the archive bytes; error bodies are left
        // unchecked.
        if (c.status == 200) {
            EXPECT_EQ(a.raw, archive_bytes());
        }
    }
}

TEST_F(Catalog, LibraryWishlistAndPlaytime) {
    const std::string token = login("ana@zumi.test");
    struct Case {
        const char* method;
        const char* path;
        std::optional<Json> body;
        int status;
        Json answer;  // null: not compared
    };
    // The cases run in order on one account and build on each other. A repeated wishlist PUT is
    // still 204. A POST with an unknown and a repeated slug still answers 200, and after bientot
    // is deleted an empty POST lists only jeu-payant. The seeded balance does not cover the paid
    // game, playtime requires ownership, and minutes must be a non-negative integer, with 0
    // accepted.
    const Case cases[] = {
        {"PUT", "/api/v1/me/wishlist/jeu-payant", std::nullopt, 204, nullptr},
        {"PUT", "/api/v1/me/wishlist/jeu-payant", std::nullopt, 204, nullptr},
        {"PUT", "/api/v1/me/wishlist/inconnu", std::nullopt, 404, {{"code", "game_not_found"}}},
        {"POST", "/api/v1/me/wishlist", Json{{"slugs", {"bientot", "inconnu", "bientot"}}}, 200,
         nullptr},
        {"DELETE", "/api/v1/me/wishlist/bientot", std::nullopt, 204, nullptr},
        {"POST", "/api/v1/me/wishlist", Json{{"slugs", Json::array()}}, 200,
         Json::array({{{"slug", "jeu-payant"}, {"added_at", "2026-12-13T09:00:00Z"}}})},
        {"POST",
         "/api/v1/me/wishlist",
         Json{{"slugs", "jeu-payant"}},
         400,
         {{"code", "invalid_request"}}},
        {"POST",
         "/api/v1/me/library",
         Json{{"slug", "jeu-payant"}},
         402,
         {{"code", "insufficient_balance"}}},
        {"POST",
         "/api/v1/me/library",
         Json{{"slug", "inconnu"}},
         404,
         {{"code", "game_not_found"}}},
        {"POST", "/api/v1/me/library", Json{{"slug", 3}}, 400, {{"code", "invalid_request"}}},
        {"POST",
         "/api/v1/me/playtime",
         Json{{"minutes", 5}, {"slug", "jeu-gratuit"}},
         403,
         {{"code", "not_owned"}}},
        {"POST", "/api/v1/me/library", Json{{"slug", "jeu-gratuit"}}, 200, nullptr},
        {"POST", "/api/v1/me/playtime", Json{{"minutes", 5}, {"slug", "jeu-gratuit"}}, 204,
         nullptr},
        {"POST", "/api/v1/me/playtime", Json{{"minutes", 0}, {"slug", "jeu-gratuit"}}, 204,
         nullptr},
        {"POST",
         "/api/v1/me/playtime",
         Json{{"minutes", 1.5}, {"slug", "jeu-gratuit"}},
         400,
         {{"code", "invalid_request"}}},
        {"POST",
         "/api/v1/me/playtime",
         Json{{"minutes", -1}, {"slug", "jeu-gratuit"}},
         400,
         {{"code", "invalid_request"}}},
        {"POST",
         "/api/v1/me/playtime",
         Json{{"minutes", 3}, {"slug", "inconnu"}},
         404,
         {{"code", "game_not_found"}}},
    };
    for (const Case& c : cases) {
        // Several cases share a method and path, so the trace adds the body.
        SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + (c.body ? c.body->dump() : ""));
        const Answer a = call(c.method, c.path, token, c.body);
        EXPECT_EQ(a.status, c.status) << a.raw;
        if (!c.answer.is_null()) {
            EXPECT_EQ(a.body, c.answer);
        }
    }
    // Only the free game ends up owned: the playtime posts of 5 and 0 minutes total 5.
    // last_played_at is the clock's starting instant because the clock never advanced.
    const Answer library = call("GET", "/api/v1/me/library", token);
    EXPECT_EQ(library.body, Json::array({{{"slug", "jeu-gratuit"},
                                          {"title", "Jeu gratuit"},
                                          {"price_paid_mga", 0},
                                          {"acquired_at", "2026-12-13T09:00:00Z"},
                                          {"playtime_minutes", 5},
                                          {"last_played_at", "2026-12-13T09:00:00Z"}}}));
}

// The whole path of a purchase: a new account buys a game against its balance, downloads the
// archive in two parts with a resumed range, and the bytes match the catalogue's digest.
TEST_F(Catalog, RegisterAcquireDownloadWithRangeDigestMatches) {
    // A new account starts at 20000 and the paid game costs 15000, so the purchase must leave
    // 5000.
    const Answer reg =
        call("POST", "/api/v1/auth/register", {},
             Json{{"display_name", "Zo"}, {"email", "zo@zumi.test"}, {"password", "12345678"}});
    ASSERT_EQ(reg.status, 201);
    const std::string token = reg.body["token"].get<std::string>();

    const Answer bought = call("POST", "/api/v1/me/library", token, Json{{"slug", "jeu-payant"}});
    ASSERT_EQ(bought.status, 200) << bought.raw;
    EXPECT_EQ(bought.body["balance_mga"], 20000 - 15000);
    // A second purchase of an owned slug leaves the balance at 5000.
    const Answer again = call("POST", "/api/v1/me/library", token, Json{{"slug", "jeu-payant"}});
    EXPECT_EQ(again.body["balance_mga"], 5000) << "a game owned already costs nothing more";

    const Json download = call("GET", "/api/v1/games").body[0]["download"];
    // The catalogue lists an absolute URL; stripping base_url leaves the path that call expects.
    const std::string path = download["url"].get<std::string>().substr(store_->base_url().size());
    const std::size_t size = download["size"].get<std::size_t>();
    // With an odd size such as 5001, half is 2500: the first range covers bytes 0-2499 and the
    // second runs from 2500 to the end. The two parts join into the whole archive without overlap.
    const std::size_t half = size / 2;
    const Answer first =
        call("GET", path, {}, std::nullopt, {{"Range", "bytes=0-" + std::to_string(half - 1)}});
    const Answer rest =
        call("GET", path, {}, std::nullopt, {{"Range", "bytes=" + std::to_string(half) + "-"}});
    ASSERT_EQ(first.status, 206);
    ASSERT_EQ(rest.status, 206);
    const std::string whole = first.raw + rest.raw;
    EXPECT_EQ(whole.size(), size);
    // The joined parts must hash to the digest the catalogue published.
    EXPECT_EQ(sha256_hex(whole), download["sha256"]);

    const Answer library = call("GET", "/api/v1/me/library", token);
    ASSERT_EQ(library.body.size(), 1u);
    // The library records the price actually paid, even after the repeated purchase.
    EXPECT_EQ(library.body[0]["price_paid_mga"], 15000);
}

TEST_F(Catalog, SlowHostWaitsThenKeepsItsRate) {
    // The store is stopped and started again so the new archive rate and delay take effect.
    store_->stop();
    constexpr double kRate = 20000;  // bytes per second, sent in slices of 1/20 s
    options_.archive_rate = static_cast<std::uint64_t>(kRate);
    options_.archive_delay = std::chrono::milliseconds(100);
    start();
    const auto began = std::chrono::steady_clock::now();
    const Answer a = call("GET", "/archives/jeu.zip");
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(a.raw, archive_bytes());
    // Every slice but the last is followed by its pause before the next one goes out.
    const double at_least =
        0.1 + (static_cast<double>(archive_bytes().size()) - kRate / 20) / kRate;
    // With kRate 20000 each slice is 1000 bytes. A 5000-byte archive then goes out in 5 slices
    // with 4 pauses of 0.05 s, so the request takes at least 0.1 + (5000 - 1000) / 20000 = 0.3 s.
    EXPECT_GE(took, at_least);
}

}  // namespace
}  // namespace zumi::testkit::store
