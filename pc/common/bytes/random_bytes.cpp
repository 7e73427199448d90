/*
 * fill_random loops on getrandom because one call may return fewer bytes than asked. random_bytes
 * sizes a vector to count and fills it through fill_random.
 */
#include "common/bytes/random_bytes.hpp"

#include <sys/random.h>

#include <cerrno>

namespace zumi {

std::expected<void, std::error_code> fill_random(std::span<unsigned char> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        const ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            // An interrupted call is retried. Any other failure returns its errno as a generic
            // error code.
            if (errno == EINTR) continue;
            return std::unexpected(std::error_code(errno, std::generic_category()));
        }
        filled += static_cast<std::size_t>(got);
    }
    return {};
}

std::expected<std::vector<unsigned char>, std::error_code> random_bytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (auto filled = fill_random(bytes); !filled) return std::unexpected(filled.error());
    return bytes;
}

}  // namespace zumi
