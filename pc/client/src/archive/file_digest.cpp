/*
 * Computes a file's SHA-256 with OpenSSL's EVP interface by reading it in chunks of
 * kDigestReadSize, and returns the digest as lower-case hexadecimal text; each failure is reported
 * as open, read or crypto.
 */
#include "client/src/archive/file_digest.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "client/src/unique_fd.hpp"

namespace zumi {
namespace {

// This deleter frees the EVP context on every return path, early errors included.
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Each byte becomes two digits, high nibble first: 0xa5 gives "a5", so a 32-byte SHA-256 gives 64
// characters.
std::string to_hex(const unsigned char* bytes, unsigned size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (unsigned i = 0; i < size; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return text;
}

}  // namespace

std::expected<std::string, DigestFailure> sha256_file_hex(const std::filesystem::path& path) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return std::unexpected(DigestFailure::open);
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return std::unexpected(DigestFailure::crypto);
    }
    std::vector<unsigned char> buffer(kDigestReadSize);
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got < 0) {
            // A read interrupted by a signal is retried rather than reported as a failure.
            if (errno == EINTR) continue;
            return std::unexpected(DigestFailure::read);
        }
        // Zero bytes read means end of file; an empty file still yields the digest of no data.
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) {
            return std::unexpected(DigestFailure::crypto);
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1) {
        return std::unexpected(DigestFailure::crypto);
    }
    return to_hex(digest, size);
}

}  // namespace zumi
