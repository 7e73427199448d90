#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace zumi {

enum class FileAccess {
    ordinary,    // the user's default permissions
    owner_only,  // secrets: the file 0600, its folder 0700
};

// Writes `contents` to `target` so that readers see either the old file or the whole new one:
// missing folders are created, the bytes go to a uniquely named temporary file in the target's
// folder, are flushed to the disk, and the file is renamed over the target. On failure the
// temporary file is removed and the target is untouched. A target without any write permission
// bit counts as read-only and is not replaced.
std::expected<void, std::error_code> write_file_atomically(
    const std::filesystem::path& target, std::string_view contents,
    FileAccess access = FileAccess::ordinary);

// The same, into a folder that must exist already: a missing folder is an error
// (no_such_file_or_directory) and is never created.
std::expected<void, std::error_code> replace_file_atomically(
    const std::filesystem::path& target, std::string_view contents,
    FileAccess access = FileAccess::ordinary);

// The one way a settings document is written. No path (its folder could not be resolved) or a
// path without a parent folder is a failure.
std::expected<void, std::error_code> persist_settings_file(
    const std::optional<std::filesystem::path>& path, std::string_view contents);

}  // namespace zumi
