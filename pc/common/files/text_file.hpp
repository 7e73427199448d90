#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace zumi {

// The whole contents of a file, or the system's error (a folder gives is_a_directory).
std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path);

// The whole contents of a file; none when it is missing or cannot be read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

// The whole contents of a file as UTF-8 text; none when it is missing, cannot be read or is not
// well-formed UTF-8.
std::optional<std::string> read_utf8_file(const std::filesystem::path& path);

}  // namespace zumi
