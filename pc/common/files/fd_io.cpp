/*
 * Loops over read, pread and write until the whole transfer is done, retrying EINTR and turning
 * errno into a generic-category error_code. read_full and pread_full share one filling loop, and
 * read_to_end builds on read_full.
 */
#include "common/files/fd_io.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

namespace zumi {

std::error_code last_system_error() {
    return std::error_code(errno, std::generic_category());
}

std::expected<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_system_error());
        }
        // A short write only advances the view; the rest goes in the next call.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

namespace {

// Calls `read_some(at, room)` (the bytes read into buffer + at, 0 at the end, -1 with errno)
// until the buffer is full or the end comes.
template <class ReadSome>
std::expected<std::size_t, std::error_code> fill(std::span<char> buffer, ReadSome read_some) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = read_some(filled, buffer.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_system_error());
        }
        // Zero means end of file, so a count smaller than the buffer tells the caller the end was
        // reached.
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

}  // namespace

std::expected<std::size_t, std::error_code> read_full(int fd, std::span<char> buffer) {
    return fill(buffer, [&](std::size_t at, std::size_t room) {
        return ::read(fd, buffer.data() + at, room);
    });
}

std::expected<std::size_t, std::error_code> pread_full(int fd, std::span<char> buffer,
                                                       std::uint64_t offset) {
    return fill(buffer, [&](std::size_t at, std::size_t room) -> ssize_t {
        // An offset beyond the range of off_t is treated as the end of the file.
        if (offset + at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
        return ::pread(fd, buffer.data() + at, room, static_cast<off_t>(offset + at));
    });
}

std::expected<std::string, std::error_code> read_to_end(int fd, std::size_t limit) {
    std::string contents;
    std::array<char, 16384> buffer;
    for (;;) {
        // One byte beyond the limit is enough to learn that the contents are too long.
        const std::size_t room = std::min(buffer.size() - 1, limit - contents.size()) + 1;
        auto got = read_full(fd, std::span(buffer.data(), room));
        if (!got) return std::unexpected(got.error());
        if (contents.size() + *got > limit) {
            return std::unexpected(std::make_error_code(std::errc::file_too_large));
        }
        contents.append(buffer.data(), *got);
        // A short read means read_full reached the end; a full room reads on.
        if (*got < room) return contents;
    }
}

}  // namespace zumi
