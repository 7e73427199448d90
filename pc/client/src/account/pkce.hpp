#pragma once
// Proof Key for Code Exchange (RFC 7636, method S256) and the random texts of a sign-in attempt.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zumi {

// The URL-safe Base64 alphabet of RFC 4648 (A-Z a-z 0-9 "-" "_"), without padding.
std::string base64url(std::span<const unsigned char> bytes);

// `count` bytes from the system's random source, as unpadded Base64url text. None only when the
// kernel refuses to give random bytes at all.
std::optional<std::string> random_urlsafe(std::size_t count);

// The S256 code challenge: the unpadded Base64url form of the SHA-256 digest of the verifier's
// bytes (43 characters).
std::string pkce_challenge(std::string_view verifier);

}  // namespace zumi
