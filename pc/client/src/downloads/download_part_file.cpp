/*
 * Handles the partial download file. It is probed with `lstat` and opened with `O_NOFOLLOW`, so a
 * link in its place is refused. Opening in append mode first rehashes the bytes already there.
 * After that each chunk is hashed by an `std::async` helper while the caller writes it.
 * `wait_for_hashing` joins the previous helper before a new one starts, before the digest is
 * finished, and in the destructor. Any chunk the digest refuses drops it, and `finish_digest` then
 * returns nothing.
 */
#include "client/src/downloads/download_part_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "common/files/fd_io.hpp"
#include "common/files/file_digest.hpp"

namespace zumi {
namespace {

// Feeds the file's current contents to the digest; false on a read failure.
bool hash_existing(int fd, StreamingSha256& digest) {
    // Reads from offset 0 in blocks of `kDigestReadSize` until a read returns no bytes.
    std::vector<char> buffer(kDigestReadSize);
    for (std::uint64_t at = 0;;) {
        const auto got = pread_full(fd, buffer, at);
        if (!got) return false;
        if (*got == 0) return true;
        if (!digest.update({buffer.data(), *got})) return false;
        at += *got;
    }
}

}  // namespace

std::expected<std::optional<std::uint64_t>, PartProbe> probe_part_file(
    const std::filesystem::path& path) {
    struct stat info {};
    // `lstat` examines a link itself, so a link to a regular file still fails the check below.
    if (::lstat(path.c_str(), &info) != 0) {
        // A missing file means nothing has been downloaded yet.
        if (errno == ENOENT) return std::nullopt;
        return std::unexpected(PartProbe::failed);
    }
    if (!S_ISREG(info.st_mode)) return std::unexpected(PartProbe::failed);
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<PartFile> PartFile::open(const std::filesystem::path& path, Mode mode) {
    // No link is followed, and a FIFO put in its place cannot block the open.
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                      (mode == Mode::append ? O_APPEND : O_TRUNC);
    UniqueFd fd(::open(path.c_str(), flags, 0666));
    if (!fd) return std::nullopt;
    struct stat info {};
    // Checked on the opened descriptor, so what was opened is what is tested.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const int status = ::fcntl(fd.get(), F_GETFL);
    // `O_NONBLOCK` served only the open; it is cleared so that writes block normally.
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return std::nullopt;

    std::unique_ptr<StreamingSha256> digest;
    // If no hasher can be created the file still works, only without a digest.
    if (auto created = StreamingSha256::create()) {
        digest = std::make_unique<StreamingSha256>(std::move(*created));
    }
    if (digest && mode == Mode::append && !hash_existing(fd.get(), *digest)) digest.reset();
    return PartFile(std::move(fd), std::move(digest));
}

PartFile::~PartFile() {
    wait_for_hashing();
}

void PartFile::wait_for_hashing() {
    // `get` consumes the future, so a second call finds it invalid and does nothing.
    if (hashing_.valid() && !hashing_.get()) digest_.reset();
}

void PartFile::hash_chunk(std::shared_ptr<const std::string> chunk) {
    wait_for_hashing();
    if (!digest_) return;
    try {
        // The raw pointer holds because `digest_` is reset only after `wait_for_hashing` has
        // joined this helper.
        hashing_ = std::async(std::launch::async, [digest = digest_.get(), chunk] {
            return digest->update(*chunk);
        });
    } catch (const std::system_error&) {
        // `std::async` throws `std::system_error` when it cannot start a thread.
        if (!digest_->update(*chunk)) digest_.reset();  // no helper thread: hash it here
    }
}

bool PartFile::write(std::string_view bytes) {
    return write_all(fd_.get(), bytes).has_value();
}

std::optional<std::string> PartFile::finish_digest() {
    wait_for_hashing();
    if (!digest_) return std::nullopt;
    auto digest = digest_->finish();
    // Reset, so a second call returns nothing.
    digest_.reset();
    return digest;
}

}  // namespace zumi
