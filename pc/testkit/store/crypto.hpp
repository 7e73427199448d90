#pragma once

// Hashing, encoding and random values the fake store needs (OpenSSL underneath).

#include <cstddef>
#include <string>
#include <string_view>

namespace zumi::testkit::store {

std::string sha256_hex(std::string_view data);

// RFC 4648 URL-safe alphabet, no padding.
std::string base64url(std::string_view bytes);

// The PKCE S256 code challenge of a verifier: base64url(SHA-256(verifier)).
std::string pkce_s256(std::string_view verifier);

// `bytes` random bytes as base64url text.
std::string random_token(std::size_t bytes);

// A random version-4 UUID, lower-case hyphenated.
std::string random_uuid();

// Salted PBKDF2-SHA256; the password itself is never kept.
struct PasswordHash {
    std::string salt;
    std::string digest;
};
PasswordHash hash_password(std::string_view password);
bool password_matches(const PasswordHash& hash, std::string_view password);

}  // namespace zumi::testkit::store
