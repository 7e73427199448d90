#pragma once
// The reader's side of "session.json": the signed-in user's bearer token, read anew before every
// request that needs the user. Writing and deleting the file belong to sign-in and sign-out.

#include <filesystem>
#include <optional>
#include <string>

#include "common/files/known_folders.hpp"
#include "common/json/strict.hpp"

namespace zumi {

inline constexpr std::string_view kSessionFileName = "session.json";

// The contents of "session.json". Any text is a token, the empty one included.
struct Session {
    std::string token;
};

// "session.json" in the local application-data folder of the client; none when that folder
// cannot be resolved.
std::optional<std::filesystem::path> session_path(const Environment& env = process_environment);

// The token of "session.json"; none when the file is missing, unreadable, not UTF-8, or not one
// JSON object with exactly one text member "token" (other members are ignored).
std::optional<std::string> load_session_token(const Environment& env = process_environment);

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::Session> {
    static constexpr std::tuple list{required("token", &Session::token)};
};
