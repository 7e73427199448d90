/*
 * Starts the store with empty options, which serve the demonstration seed and its built archives.
 * It checks that the catalogue lists eight games, that six have downloads whose served size and
 * SHA-256 match their listing, and that a seeded account can log in. The test is skipped when the
 * archives are absent.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "testkit/store/crypto.hpp"
#include "testkit/store/fake_store.hpp"

namespace zumi::testkit::store {
namespace {

// The demonstration store that scripts/run starts: its seed and the archives the build made.
TEST(DemoSeed, LoadsWithItsArchives) {
    if (!std::filesystem::exists(demo_archive_dir() / "lemur-quest.zip"))
        GTEST_SKIP() << "the demonstration archives are not built in this configuration";
    auto store = FakeStore::start({});
    ASSERT_TRUE(store) << store.error();
    // The client connects to whatever port the store chose; archive URLs are absolute, so base_url
    // is stripped to get the request path.
    httplib::Client client("127.0.0.1", (*store)->port());

    const auto games = client.Get("/api/v1/games");
    ASSERT_TRUE(games);
    const Json catalog = Json::parse(games->body);
    EXPECT_EQ(catalog.size(), 8u);
    int downloadable = 0;
    for (const Json& game : catalog) {
        SCOPED_TRACE(game["slug"].get<std::string>());
        // Every demo cover must be a placeholder path; games without a download skip the byte
        // check.
        EXPECT_TRUE(game["cover_url"].get<std::string>().starts_with("/placeholders/covers/"));
        if (game["download"].is_null()) continue;
        ++downloadable;
        const std::string url = game["download"]["url"].get<std::string>();
        const auto archive = client.Get(url.substr((*store)->base_url().size()));
        ASSERT_TRUE(archive);
        EXPECT_EQ(archive->body.size(), game["download"]["size"].get<std::size_t>());
        EXPECT_EQ(sha256_hex(archive->body), game["download"]["sha256"]);
    }
    EXPECT_EQ(downloadable, 6);

    const auto login =
        client.Post("/api/v1/auth/login", R"({"email":"ravo@zumi.test","password":"Vanille-2026"})",
                    "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
}

}  // namespace
}  // namespace zumi::testkit::store
