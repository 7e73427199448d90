#include "client/src/api/session_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "client/config/app_identity.hpp"
#include "client/tests/account_test_support.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;

class SessionFileTest : public ::testing::Test {
  protected:
    SessionFileTest() { fs::create_directories(home.folder()); }

    Environment env() const { return home.env(); }
    void write_session(std::string_view contents) const {
        testing::write_file(home.session_file(), contents);
    }

    testing::DataHome home;
    const fs::path& data_home = home.root();
};

TEST_F(SessionFileTest, LivesInTheLocalDataFolderOfTheClient) {
    EXPECT_EQ(session_path(env()), data_home / "mg.zumistore.client" / "session.json");
}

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

TEST_F(SessionFileTest, NoFileOrNoFolderMeansSignedOut) {
    EXPECT_EQ(load_session_token(env()), std::nullopt);
    fs::create_directories(data_home / kApplicationIdentifier / "session.json");  // a folder
    EXPECT_EQ(load_session_token(env()), std::nullopt);

    Environment nowhere = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_EQ(session_path(nowhere), std::nullopt);
    EXPECT_EQ(load_session_token(nowhere), std::nullopt);
}

}  // namespace
}  // namespace zumi
