#pragma once
// SHA-256 digests of whole files, read in large pieces so that hashing runs at disk speed.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

namespace zumi {

enum class DigestFailure {
    open,    // the file could not be opened
    read,    // a read failed
    crypto,  // the hashing library refused to work
};

// One read of the file: one buffer of this size, whatever the file's size.
inline constexpr std::size_t kDigestReadSize = 1 << 20;

// The SHA-256 digest of the file as 64 lower-case hexadecimal characters.
[[nodiscard]] std::expected<std::string, DigestFailure> sha256_file_hex(
    const std::filesystem::path& path);

}  // namespace zumi
