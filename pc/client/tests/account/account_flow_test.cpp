// Sign-in, the user record, library, wishlist, acquisition and sign-out against the local fake
// store, through the commands exactly as the page calls them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/src/account/account_commands.hpp"
#include "client/src/account/library.hpp"
#include "client/src/api/session_file.hpp"
#include "client/src/account/wishlist.hpp"
#include "client/tests/account_test_support.hpp"
#include "testkit/store/fake_store.hpp"

namespace zumi {
namespace {

using testing::code;
using testing::DataHome;

// Two games without download, one too dear for the player, and one player.
constexpr std::string_view kSeed = R"({
  "welcome_balance_mga": 20000,
  "google": {"desktop_client_id": "client-test", "email": "gina@zumi.test"},
  "games": [
    {"id": "11111111-1111-4111-8111-111111111111", "slug": "jeu-a", "title": "Jeu A",
     "short_description": "A.", "price_mga": 4000, "platforms": ["windows"]},
    {"id": "22222222-2222-4222-8222-222222222222", "slug": "jeu-cher", "title": "Jeu cher",
     "short_description": "Cher.", "price_mga": 50000, "platforms": ["windows"]}
  ],
  "users": [
    {"username": "ana", "email": "ana@zumi.test", "password": "motdepasse1", "display_name": "Ana",
     "balance_mga": 10000, "email_verified": false}
  ]
})";

// Expects a successful command answer and parses it. On failure the test is marked failed with the
// error code, and null JSON is returned instead of parsing.
nlohmann::json parsed(const std::expected<std::string, ErrorCode>& answer) {
    EXPECT_TRUE(answer) << answer.error();
    return answer ? nlohmann::json::parse(*answer) : nlohmann::json();
}

class AccountFlowTest : public ::testing::Test {
  protected:
    // Writes the seed into the data home, starts the fake store on it and points the client there.
    // The ASSERT stops the test if the store cannot start.
    void SetUp() override {
        std::ofstream(home.root() / "seed.json") << kSeed;
        auto started = testkit::store::FakeStore::start(
            {.seed = home.root() / "seed.json", .archives = home.root()});
        ASSERT_TRUE(started) << started.error();
        store = std::move(*started);
        client.base_url = store->base_url();
    }

    DataHome home;
    std::unique_ptr<testkit::store::FakeStore> store;
    ApiClient client = testing::make_client("");  // sends to the store once it runs
};

TEST_F(AccountFlowTest, SignInBuyWishAndSignOut) {
    EXPECT_EQ(account_me(client, home.env()), "null");
    // A wrong password gives invalid_credentials and must not write a session.
    EXPECT_EQ(account_login(client, "ana@zumi.test", "mauvais", home.env()),
              code("invalid_credentials"));
    EXPECT_EQ(load_session_token(home.env()), std::nullopt);

    auto user = parsed(account_login(client, "ana@zumi.test", "motdepasse1", home.env()));
    EXPECT_EQ(user["display_name"], "Ana");
    EXPECT_EQ(user["balance_mga"], 10000);
    ASSERT_TRUE(load_session_token(home.env()));
    EXPECT_EQ(parsed(account_me(client, home.env())), user);
    EXPECT_EQ(account_resend_verification(client, home.env()), "null");

    EXPECT_EQ(account_library(client, home.env()), "[]");
    auto after = parsed(account_acquire(client, "jeu-a", home.env()));
    // The seeded balance of 10000 less the 4000 price leaves 6000.
    EXPECT_EQ(after["balance_mga"], 6000);
    // 50000 exceeds the remaining 6000, so the purchase is refused and the library keeps one game.
    EXPECT_EQ(account_acquire(client, "jeu-cher", home.env()), code("insufficient_balance"));
    auto library = parsed(account_library(client, home.env()));
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0]["slug"], "jeu-a");
    EXPECT_EQ(library[0]["price_paid_mga"], 4000);
    EXPECT_EQ(library[0]["playtime_minutes"], 0);

    EXPECT_EQ(account_wish(client, "jeu-cher", true, home.env()), "null");
    // With an empty second argument, the sync answers the server's wishlist.
    auto wishlist = parsed(account_wishlist_sync(client, {}, home.env()));
    ASSERT_EQ(wishlist.size(), 1u);
    EXPECT_EQ(wishlist[0]["slug"], "jeu-cher");
    EXPECT_EQ(account_wish(client, "jeu-cher", false, home.env()), "null");
    EXPECT_EQ(account_wishlist_sync(client, {}, home.env()), "[]");

    EXPECT_EQ(account_logout(client, home.env()), "null");
    EXPECT_EQ(load_session_token(home.env()), std::nullopt);
    EXPECT_EQ(account_me(client, home.env()), "null");
    // After sign-out the current-user command answers "null", while the library command reports
    // unauthorized.
    EXPECT_EQ(account_library(client, home.env()), code(Error::unauthorized));
}

TEST_F(AccountFlowTest, RegistrationSignsInAndARevokedSessionIsForgotten) {
    auto user =
        parsed(account_register(client, "nouveau@zumi.test", "motdepasse2", "Nouveau", home.env()));
    EXPECT_EQ(user["display_name"], "Nouveau");
    // A new account starts with the seed's welcome balance of 20000.
    EXPECT_EQ(user["balance_mga"], 20000);
    // A second registration with the same email gives email_taken.
    EXPECT_EQ(account_register(client, "nouveau@zumi.test", "motdepasse2", "Autre", home.env()),
              code("email_taken"));
    EXPECT_EQ(parsed(account_me(client, home.env()))["email"], "nouveau@zumi.test");

    // The same session signed out elsewhere: the server now rejects the token.
    const std::string token = *load_session_token(home.env());
    // A second data home, made by its own XDG_DATA_HOME, that shares the same token. Signing out
    // there revokes the token on the server, so the next current-user request here is rejected and
    // the local session is forgotten.
    const Environment elsewhere = [home = (home.root() / "elsewhere").string()](
                                      const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "XDG_DATA_HOME") return home;
        return std::nullopt;
    };
    ASSERT_TRUE(save_session(token, elsewhere));
    EXPECT_EQ(account_logout(client, elsewhere), "null");
    EXPECT_EQ(account_me(client, home.env()), "null");
    EXPECT_EQ(load_session_token(home.env()), std::nullopt);
}

}  // namespace
}  // namespace zumi
