/*
 * Turns bytes into unpadded Base64url text and derives the S256 code challenge from a verifier.
 * random_urlsafe and pkce_challenge both end in base64url: the first over bytes from the system's
 * random source, the second over a SHA-256 digest from OpenSSL.
 */
#include "client/src/account/pkce.hpp"

#include <openssl/evp.h>

#include "common/bytes/random_bytes.hpp"

namespace zumi {

std::string base64url(std::span<const unsigned char> bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    // Four characters for each three bytes, rounded up: 32 bytes give 43.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kAlphabet[(group >> shift) & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    // A last single byte gives two characters and two last bytes give three; no "=" padding is
    // added.
    if (rest > 0) {
        const unsigned group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        if (rest == 2) out.push_back(kAlphabet[(group >> 6) & 63]);
    }
    return out;
}

std::optional<std::string> random_urlsafe(std::size_t count) {
    auto bytes = random_bytes(count);
    if (!bytes) return std::nullopt;
    return base64url(*bytes);
}

std::string pkce_challenge(std::string_view verifier) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-256 of a memory buffer cannot fail short of a broken library; an empty digest would
    // then be refused by the server.
    if (EVP_Digest(verifier.data(), verifier.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        length = 0;
    return base64url(std::span(digest, length));
}

}  // namespace zumi
