/*
 * Opens the file, hints sequential access, and feeds it to StreamingSha256 one kDigestReadSize
 * buffer at a time; each failure is mapped to the DigestFailure of its step.
 */
#include "common/files/file_digest.hpp"

#include <fcntl.h>

#include <vector>

#include "common/bytes/sha256.hpp"
#include "common/files/fd_io.hpp"
#include "common/files/unique_fd.hpp"

namespace zumi {

std::expected<std::string, DigestFailure> sha256_file_hex(const std::filesystem::path& path) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return std::unexpected(DigestFailure::open);
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    auto digest = StreamingSha256::create();
    if (!digest) return std::unexpected(DigestFailure::crypto);
    // One 1 MiB buffer, reused for every read.
    std::vector<char> buffer(kDigestReadSize);
    for (;;) {
        auto got = read_full(file.get(), buffer);
        if (!got) return std::unexpected(DigestFailure::read);
        // An empty file ends here and gives the digest of no bytes.
        if (*got == 0) break;
        if (!digest->update(std::string_view(buffer.data(), *got))) {
            return std::unexpected(DigestFailure::crypto);
        }
        // read_full returns short only at the end of the file, so no further read is needed.
        if (*got < buffer.size()) break;
    }
    auto text = digest->finish();
    if (!text) return std::unexpected(DigestFailure::crypto);
    return std::move(*text);
}

}  // namespace zumi
