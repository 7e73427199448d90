/*
 * Builds the fake store's tokens, hashes and identifiers on OpenSSL. Random bytes, raw SHA-256 and
 * PBKDF2-HMAC-SHA256 stay file-local and feed the public helpers. Hex and base64url encoding are
 * done by hand over those raw bytes. Tokens and UUIDs start from random_bytes, and PKCE challenges
 * from sha256_raw. A failure of OpenSSL's random generator or of PBKDF2 surfaces as
 * std::runtime_error.
 */
#include "testkit/store/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace zumi::testkit::store {
namespace {

// A test peer: enough iterations to be the real construction, few enough that tests
// registering accounts stay quick.
constexpr int kPbkdf2Iterations = 20000;
constexpr std::size_t kSaltBytes = 16;
// Equal to the SHA-256 output size, so the stored digest is as long as one hash block.
constexpr std::size_t kDigestBytes = 32;

// Fills an n-byte string in place; n is passed to OpenSSL as an int.
std::string random_bytes(std::size_t n) {
    std::string out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("RAND_bytes failed");
    return out;
}

std::string sha256_raw(std::string_view data) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// Uses a fixed iteration count and SHA-256, so stored digests only verify with these same
// constants.
std::string pbkdf2(std::string_view password, std::string_view salt) {
    std::string out(kDigestBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), kPbkdf2Iterations, EVP_sha256(),
                          static_cast<int>(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

}  // namespace

// Each byte gives two lower-case hex digits, high nibble first, so the result is always 64
// characters.
std::string sha256_hex(std::string_view data) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : sha256_raw(data)) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

// Whole 3-byte groups become 4 characters. One leftover byte gives 2 characters and two give 3,
// with no '=' padding. Example: "ab" (0x61 0x62) gives v=0x616200, indices 24, 22, 8 → "YWI".
std::string base64url(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 63]);
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        if (rest == 2) out.push_back(kAlphabet[(v >> 6) & 63]);
    }
    return out;
}

std::string pkce_s256(std::string_view verifier) {
    return base64url(sha256_raw(verifier));
}

// The length is 4 characters per 3 bytes, rounded up; 9 bytes give 12 characters.
std::string random_token(std::size_t bytes) {
    return base64url(random_bytes(bytes));
}

// Byte 6 gets version nibble 4, and byte 8 gets its top two bits set to binary 10. The 16 bytes
// print as 32 hex digits, with hyphens before bytes 4, 6, 8 and 10 (8-4-4-4-12).
std::string random_uuid() {
    std::string b = random_bytes(16);
    b[6] = static_cast<char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<char>((b[8] & 0x3f) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[static_cast<unsigned char>(b[i]) >> 4]);
        out.push_back(kHex[b[i] & 15]);
    }
    return out;
}

// A fresh salt is drawn on each call, so hashing one password twice gives different digests.
// Verification must reuse the stored salt.
PasswordHash hash_password(std::string_view password) {
    PasswordHash h{random_bytes(kSaltBytes), {}};
    h.digest = pbkdf2(password, h.salt);
    return h;
}

// Recomputes with the stored salt, checks the length, then compares with CRYPTO_memcmp so the time
// taken does not depend on where the bytes differ.
bool password_matches(const PasswordHash& hash, std::string_view password) {
    const std::string digest = pbkdf2(password, hash.salt);
    return digest.size() == hash.digest.size() &&
           CRYPTO_memcmp(digest.data(), hash.digest.data(), digest.size()) == 0;
}

}  // namespace zumi::testkit::store
