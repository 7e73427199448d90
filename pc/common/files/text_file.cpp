#include "common/files/text_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "common/files/utf8.hpp"

namespace zumi {

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string contents;
    std::array<char, 16384> buffer;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;  // also a folder: EISDIR
        }
        if (got == 0) break;
        contents.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return contents;
}

std::optional<std::string> read_utf8_file(const std::filesystem::path& path) {
    auto contents = read_file_bytes(path);
    if (!contents || !is_valid_utf8(*contents)) return std::nullopt;
    return contents;
}

}  // namespace zumi
