#pragma once
// What the account tests share: a private data folder standing in for the user's, the user
// records, and the shared HTTP client.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "client/src/api/api_client.hpp"
#include "client/config/app_identity.hpp"
#include "client/tests/error_code.hpp"
#include "common/files/known_folders.hpp"
#include "common/files/tests/scratch_folder.hpp"

namespace zumi::testing {

// A base URL on which nothing listens: every request fails at once.
inline constexpr std::string_view kUnreachableBase = "http://127.0.0.1:1";

// A fresh folder used as $XDG_DATA_HOME by one test, removed afterwards.
class DataHome {
  public:
    const std::filesystem::path& root() const { return scratch_.path(); }
    std::filesystem::path folder() const { return root() / kApplicationIdentifier; }
    std::filesystem::path session_file() const { return folder() / "session.json"; }

    Environment env() const {
        return [home = root().string()](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "XDG_DATA_HOME") return home;
            return std::nullopt;
        };
    }

    // The raw bytes of "session.json", none when it does not exist.
    std::optional<std::string> session_bytes() const { return file_contents(session_file()); }
    void write_session(std::string_view token) const {
        std::filesystem::create_directories(folder());
        write_file(session_file(), R"({"token":")" + std::string(token) + R"("})");
    }

  private:
    ScratchFolder scratch_;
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

// The program's API client, sending to `base_url`.
inline ApiClient make_client(std::string_view base_url) {
    auto http = build_http_client();
    if (!http) ADD_FAILURE() << http.error();
    return {.http = *http, .base_url = std::string(base_url)};
}

}  // namespace zumi::testing
