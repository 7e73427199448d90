#include "common/files/fd_io.hpp"

#include <unistd.h>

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
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::expected<std::size_t, std::error_code> read_full(int fd, std::span<char> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_system_error());
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

std::expected<std::size_t, std::error_code> pread_full(int fd, std::span<char> buffer,
                                                       std::uint64_t offset) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        if (offset + filled > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
        const ssize_t got = ::pread(fd, buffer.data() + filled, buffer.size() - filled,
                                    static_cast<off_t>(offset + filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_system_error());
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

std::expected<std::string, std::error_code> read_to_end(int fd) {
    std::string contents;
    std::array<char, 16384> buffer;
    for (;;) {
        auto got = read_full(fd, buffer);
        if (!got) return std::unexpected(got.error());
        contents.append(buffer.data(), *got);
        if (*got < buffer.size()) return contents;
    }
}

}  // namespace zumi
