#pragma once
// The one reader of the small files a user's profile holds (settings, the session, install
// markers, queues, the installer's key store): the user may have put anything under those names,
// so a read never blocks and never grows without bound. Each kind of file names its own limit.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace zumi {

// The whole contents of a regular file of at most `limit` bytes (a link to one is followed), or
// the system's error. Refused without waiting: a folder (is_a_directory), anything else that is
// not a regular file, such as a FIFO, a device or a socket (invalid_argument), and a file longer
// than the limit (file_too_large, also when it grows past the limit while it is read).
std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path,
                                                      std::size_t limit);

// The same contents; none when the file is missing, refused or cannot be read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& path, std::size_t limit);

// The same contents as UTF-8 text; none as above or when they are not well-formed UTF-8.
std::optional<std::string> read_utf8_file(const std::filesystem::path& path, std::size_t limit);

}  // namespace zumi
