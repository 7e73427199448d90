#pragma once
// "session.json": the signed-in user's bearer token, read anew before every request that needs
// the user, written at sign-in and registration, deleted at sign-out and when the server rejects
// the token. The token is a secret: the file is private to the user and nothing here logs it.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "client/src/api/api_client.hpp"
#include "common/files/known_folders.hpp"
#include "common/json/strict.hpp"

namespace zumi {

inline constexpr std::string_view kSessionFileName = "session.json";
// Far above any bearer token a server hands out (and that a request header could carry). A
// longer file holds no session; a longer token is not saved.
inline constexpr std::size_t kSessionFileMaxBytes = 64 * 1024;

// The contents of "session.json". Any text is a token, the empty one included.
struct Session {
    std::string token;
};

// "session.json" in the local application-data folder of the client; none when that folder
// cannot be resolved.
std::optional<std::filesystem::path> session_path(const Environment& env = process_environment);

// The token of "session.json"; none when the file is missing, unreadable (a FIFO, a device or
// more than kSessionFileMaxBytes included), not UTF-8, or not one JSON object with exactly one
// text member "token" (other members are ignored).
std::optional<std::string> load_session_token(const Environment& env = process_environment);

// The session token for a command that needs the user; "unauthorized" when nobody is signed in,
// so the command sends nothing.
[[nodiscard]] std::expected<std::string, ErrorCode> require_session_token(const Environment& env);


// Writes "session.json" holding only this token (compact, no line break at the end): atomically,
// so a reader sees the old file or the whole new one, as a file closed to others (0600) in a
// folder closed to others (0700), missing folders created. "disk_error" on any failure, and for
// a token whose file would pass kSessionFileMaxBytes.
[[nodiscard]] std::expected<void, ErrorCode> save_session(std::string_view token,
                                            const Environment& env = process_environment);

// Deletes "session.json"; a missing file or folder is fine, and nothing is reported.
void clear_session(const Environment& env = process_environment);

// Deletes "session.json" only while it still holds `token`: a sign-in that replaced the file
// after `token` was read stays. Saving and clearing are serialised, so the check and the
// deletion are one step.
void clear_session_holding(std::string_view token, const Environment& env = process_environment);

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::Session> {
    static constexpr std::tuple list{required("token", &Session::token)};
};
