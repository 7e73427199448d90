#pragma once
// What the account tests share: the API base URL pointed at a test server, a private data
// folder standing in for the user's, and the shared HTTP client.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "client/src/api/api_client.hpp"
#include "client/src/app/app_identity.hpp"
#include "common/files/known_folders.hpp"

namespace zumi::testing_support {

// A base URL on which nothing listens: every request fails at once.
inline constexpr std::string_view kUnreachableBase = "http://127.0.0.1:1";

// Sets QUORVENADLIX_API_URL for one test and puts the old value back.
class ApiUrl {
  public:
    explicit ApiUrl(const std::string& value) {
        if (const char* old = std::getenv(kApiUrlVariable)) old_ = old;
        setenv(kApiUrlVariable, value.c_str(), 1);
    }
    ~ApiUrl() {
        if (old_)
            setenv(kApiUrlVariable, old_->c_str(), 1);
        else
            unsetenv(kApiUrlVariable);
    }
    ApiUrl(const ApiUrl&) = delete;
    ApiUrl& operator=(const ApiUrl&) = delete;

  private:
    std::optional<std::string> old_;
};

// A fresh folder used as $XDG_DATA_HOME by one test, removed afterwards.
class DataHome {
  public:
    DataHome() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("zumi-accounts-" + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                 "-" + test->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~DataHome() { std::filesystem::remove_all(root_); }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path folder() const { return root_ / kApplicationIdentifier; }
    std::filesystem::path session_file() const { return folder() / "session.json"; }

    Environment env() const {
        return [home = root_.string()](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "XDG_DATA_HOME") return home;
            return std::nullopt;
        };
    }

    // The raw bytes of "session.json", none when it does not exist.
    std::optional<std::string> session_bytes() const {
        std::ifstream in(session_file(), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write_session(std::string_view token) const {
        std::filesystem::create_directories(folder());
        std::ofstream(session_file(), std::ios::binary) << R"({"token":")" << token << R"("})";
    }

  private:
    std::filesystem::path root_;
};

// A user as the server sends it (id in upper case, no photo) and as the page then receives it.
inline constexpr std::string_view kServerUser =
    R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","email":"soa@example.mg",)"
    R"("display_name":"Soa","balance_mga":-200,"created_at":"2026-03-01","username":"soa"})";
inline constexpr std::string_view kPageUser =
    R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","email":"soa@example.mg",)"
    R"("display_name":"Soa","balance_mga":-200,"created_at":"2026-03-01",)"
    R"("email_verified":false,"username":"soa","avatar":"","region":"","language":"","bio":"",)"
    R"("has_password":false,"has_google":false,"role":"","avatar_url":null})";

inline http::HttpClient make_client() {
    auto client = build_http_client();
    if (!client) ADD_FAILURE() << client.error();
    return *client;
}

inline std::unexpected<ErrorCode> code(std::string_view text) {
    return std::unexpected(ErrorCode(text));
}

}  // namespace zumi::testing_support
