/*
 * Tests the session file: where session.json lives under XDG_DATA_HOME, how strictly its token is
 * read, and that a missing or hostile file means signed out. The fixture creates a scratch data
 * home with the application folder already inside. Each case writes session.json before calling
 * load_session_token.
 */
#include "client/src/api/session_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "client/config/app_identity.hpp"
#include "client/tests/account_test_support.hpp"
#include "common/files/tests/hostile_files.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;

class SessionFileTest : public ::testing::Test {
  protected:
    // Creates the application folder first so that writing session.json succeeds.
    SessionFileTest() { fs::create_directories(home.folder()); }

    Environment env() const { return home.env(); }
    void write_session(std::string_view contents) const {
        testing::write_file(home.session_file(), contents);
    }

    testing::DataHome home;
    // Refers to home's root, so `home` must be declared before `data_home`.
    const fs::path& data_home = home.root();
};

TEST_F(SessionFileTest, LivesInTheLocalDataFolderOfTheClient) {
    EXPECT_EQ(session_path(env()), data_home / "mg.zumistore.client" / "session.json");
}

// A token is read only from a single JSON object with exactly one string "token". A duplicate, a
// non-string, a byte-order mark, the byte 0xFF, trailing text or a non-object body all give no
// token. Other members are ignored, and the empty string is a valid token.
TEST_F(SessionFileTest, ReadsTheTokenStrictly) {
    struct Case {
        std::string contents;
        std::optional<std::string> token;
    };
    const Case cases[] = {
        {R"({"token":"abc"})", "abc"},
        {R"({"token":""})", ""},
        {R"({"user":{"id":1},"token":"abc"})", "abc"},
        {" \n{\"token\" : \"abc\"}\r\n\t", "abc"},
        {R"({"token":"a","token":"b"})", std::nullopt},
        {R"({"token":5})", std::nullopt},
        {R"({"token":null})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"token":"abc"} x)", std::nullopt},
        {R"({"token":"abc"}{})", std::nullopt},
        {"\xEF\xBB\xBF{\"token\":\"abc\"}", std::nullopt},
        {"{\"token\":\"\xff\"}", std::nullopt},
        {"[]", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        write_session(c.contents);
        EXPECT_EQ(load_session_token(env()), c.token);
    }
}

// An environment with no XDG_DATA_HOME gives no path at all, and no token.
TEST_F(SessionFileTest, NoFileOrNoFolderMeansSignedOut) {
    EXPECT_EQ(load_session_token(env()), std::nullopt);

    Environment nowhere = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_EQ(session_path(nowhere), std::nullopt);
    EXPECT_EQ(load_session_token(nowhere), std::nullopt);
}

// Each hostile kind is placed at session.json. Loading must end within the patience bound and give
// no token. Clearing with an empty token must also end, and must leave the entry exactly as it was
// before.
TEST_F(SessionFileTest, ASessionFileThatIsNoSmallFileMeansSignedOutAndStays) {
    const fs::path file = home.session_file();
    for (testing::Hostile kind : testing::kHostileKinds) {
        SCOPED_TRACE(testing::hostile_name(kind));
        ASSERT_TRUE(testing::make_hostile(file, kind));
        const auto before = testing::entry_at(file);
        auto token = testing::within_patience([env = env()] { return load_session_token(env); });
        ASSERT_TRUE(token) << "the read did not end";
        EXPECT_EQ(*token, std::nullopt);
        // Rejecting a token it never read deletes nothing.
        auto cleared = testing::within_patience([env = env()] {
            clear_session_holding("", env);
            return true;
        });
        EXPECT_TRUE(cleared);
        EXPECT_EQ(testing::entry_at(file), before);
    }
    // A link to a real session file is followed.
    fs::remove_all(file);
    testing::write_file(data_home / "kept.json", R"({"token":"abc"})");
    fs::create_symlink(data_home / "kept.json", file);
    EXPECT_EQ(load_session_token(env()), "abc");
}

}  // namespace
}  // namespace zumi
