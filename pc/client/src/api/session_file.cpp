/*
 * Stores the user's bearer token in a small JSON file in the client's local data folder and reads
 * it back whenever a command needs it. Saving and deleting both run under one process-wide mutex,
 * so clear_session_holding can compare the stored token and delete the file without a save
 * slipping in between. Loading takes no lock, since the atomic write lets a reader see only the
 * old file or the whole new one.
 */
#include "client/src/api/session_file.hpp"

#include <mutex>
#include <system_error>

#include "client/config/app_identity.hpp"
#include "common/files/atomic_write.hpp"
#include "common/files/text_file.hpp"

namespace zumi {

namespace {

// Serialises the changes of the file, so that a conditional deletion cannot undo a newer save.
std::mutex& session_changes() {
    // A function-local static, built on first use and shared by every call in the process.
    static std::mutex lock;
    return lock;
}

void remove_session_file(const std::filesystem::path& path) {
    std::error_code ignored;
    // Every failure, a missing file included, is dropped; passing an error_code keeps remove from
    // throwing.
    std::filesystem::remove(path, ignored);
}

}  // namespace

std::optional<std::filesystem::path> session_path(const Environment& env) {
    auto folder = local_data_dir(kApplicationIdentifier, env);
    if (!folder) return std::nullopt;
    return *folder / kSessionFileName;
}

std::optional<std::string> load_session_token(const Environment& env) {
    auto path = session_path(env);
    if (!path) return std::nullopt;
    auto text = read_utf8_file(*path, kSessionFileMaxBytes);
    if (!text) return std::nullopt;
    auto session = json::read<Session>(*text);
    if (!session) return std::nullopt;
    return std::move(session->token);
}

std::expected<void, ErrorCode> save_session(std::string_view token, const Environment& env) {
    auto path = session_path(env);
    if (!path) return std::unexpected(Error::disk_error);
    const std::string contents = json::write(Session{std::string(token)});
    // A file that its own reader would refuse would sign the user out without a word.
    if (contents.size() > kSessionFileMaxBytes) return std::unexpected(Error::disk_error);
    std::lock_guard lock(session_changes());
    if (!write_file_atomically(*path, contents, FileAccess::owner_only)) {
        return std::unexpected(Error::disk_error);
    }
    return {};
}

void clear_session(const Environment& env) {
    auto path = session_path(env);
    if (!path) return;
    std::lock_guard lock(session_changes());
    remove_session_file(*path);
}

void clear_session_holding(std::string_view token, const Environment& env) {
    auto path = session_path(env);
    if (!path) return;
    std::lock_guard lock(session_changes());
    // The token is read again while the lock is held; load_session_token takes no lock itself, so
    // this cannot deadlock.
    if (load_session_token(env) == token) remove_session_file(*path);
}

std::expected<std::string, ErrorCode> require_session_token(const Environment& env) {
    auto token = load_session_token(env);
    if (!token) return std::unexpected(Error::unauthorized);
    return std::move(*token);
}

}  // namespace zumi
