// Writing and deleting "session.json": its exact content, its privacy and the deletion rules.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "client/src/api/session_file.hpp"
#include "client/tests/account_test_support.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using testing::DataHome;

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::size_t entries_in(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(SessionWriting, WritesOnlyTheTokenAsCompactJsonThatTheReaderTakesBack) {
    DataHome home;
    const std::string tokens[] = {"abc.def-ghi", "", "quote \" back \\ tab \t nl \n é",
                                  std::string("\x01\x1f", 2)};
    const std::string contents[] = {R"({"token":"abc.def-ghi"})", R"({"token":""})",
                                    R"({"token":"quote \" back \\ tab \t nl \n é"})",
                                    R"({"token":"\u0001\u001f"})"};
    for (std::size_t i = 0; i < std::size(tokens); ++i) {
        SCOPED_TRACE(contents[i]);
        ASSERT_TRUE(save_session(tokens[i], home.env()));
        EXPECT_EQ(home.session_bytes(), contents[i]);
        EXPECT_EQ(load_session_token(home.env()), tokens[i]);
    }
    EXPECT_EQ(entries_in(home.folder()), 1u) << "no temporary file is left behind";
}

TEST(SessionWriting, CreatesMissingFoldersAndKeepsTheSecretPrivate) {
    DataHome home;
    fs::remove_all(home.root());  // not even the data home exists yet
    ASSERT_TRUE(save_session("secret", home.env()));
    EXPECT_EQ(mode_of(home.session_file()), 0600u);
    EXPECT_EQ(mode_of(home.folder()), 0700u);

    // A file left open to others, in a folder open to others, is replaced privately.
    fs::permissions(home.folder(), fs::perms(0755));
    fs::permissions(home.session_file(), fs::perms(0644));
    ASSERT_TRUE(save_session("second", home.env()));
    EXPECT_EQ(home.session_bytes(), R"({"token":"second"})");
    EXPECT_EQ(mode_of(home.session_file()), 0600u);
    EXPECT_EQ(mode_of(home.folder()), 0700u);
}

TEST(SessionWriting, AnyFailureIsADiskError) {
    DataHome home;
    Environment nowhere = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_EQ(save_session("t", nowhere), std::unexpected(Error::disk_error));

    std::ofstream(home.root() / "plain-file") << "x";  // the data home is a file: no folder
    Environment blocked = [&](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "XDG_DATA_HOME") return (home.root() / "plain-file").string();
        return std::nullopt;
    };
    EXPECT_EQ(save_session("t", blocked), std::unexpected(Error::disk_error));

    fs::create_directories(home.session_file());  // a folder where the file should be
    EXPECT_EQ(save_session("t", home.env()), std::unexpected(Error::disk_error));
    fs::remove(home.session_file());

    // A file too long for its reader is never written: the user would be signed out unawares.
    const std::string fits(kSessionFileMaxBytes - std::string_view(R"({"token":""})").size(), 't');
    ASSERT_TRUE(save_session(fits, home.env()));
    EXPECT_EQ(load_session_token(home.env()), fits);
    EXPECT_EQ(save_session(fits + "t", home.env()), std::unexpected(Error::disk_error));
    EXPECT_EQ(load_session_token(home.env()), fits);
}

TEST(SessionWriting, ClearingDeletesTheFileAndNeverFails) {
    DataHome home;
    clear_session(home.env());  // no folder, no file: nothing happens
    Environment nowhere = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    clear_session(nowhere);

    ASSERT_TRUE(save_session("t", home.env()));
    clear_session(home.env());
    EXPECT_EQ(home.session_bytes(), std::nullopt);
    EXPECT_EQ(load_session_token(home.env()), std::nullopt);
    clear_session(home.env());
}

TEST(SessionWriting, ConditionalClearingKeepsANewerSession) {
    DataHome home;
    ASSERT_TRUE(save_session("rejected", home.env()));
    clear_session_holding("rejected", home.env());
    EXPECT_EQ(home.session_bytes(), std::nullopt);

    ASSERT_TRUE(save_session("newer", home.env()));
    clear_session_holding("rejected", home.env());
    EXPECT_EQ(load_session_token(home.env()), "newer");

    home.write_session("");  // an empty token is a token like any other
    clear_session_holding("", home.env());
    EXPECT_EQ(home.session_bytes(), std::nullopt);
}

}  // namespace
}  // namespace zumi
