#include "common/files/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>

#include "common/files/fd_io.hpp"
#include "common/files/unique_fd.hpp"
#include "common/files/utf8.hpp"

namespace zumi {
namespace {

std::unexpected<std::error_code> refused(std::errc why) {
    return std::unexpected(std::make_error_code(why));
}

}  // namespace

std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path,
                                                      std::size_t limit) {
    // Opening a FIFO without a writer would wait for one: a non-blocking open returns at once,
    // and the type is checked on what was opened, so a swap after a check cannot slip through.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) return std::unexpected(last_system_error());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return std::unexpected(last_system_error());
    if (S_ISDIR(info.st_mode)) return refused(std::errc::is_a_directory);
    if (!S_ISREG(info.st_mode)) return refused(std::errc::invalid_argument);
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        return refused(std::errc::file_too_large);
    }
    // Reads of a regular file wait for the disk as usual.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return std::unexpected(last_system_error());
    }
    return read_to_end(fd.get(), limit);
}

std::optional<std::string> read_file_bytes(const std::filesystem::path& path, std::size_t limit) {
    auto contents = read_file(path, limit);
    if (!contents) return std::nullopt;
    return std::move(*contents);
}

std::optional<std::string> read_utf8_file(const std::filesystem::path& path, std::size_t limit) {
    auto contents = read_file_bytes(path, limit);
    if (!contents || !is_valid_utf8(*contents)) return std::nullopt;
    return contents;
}

}  // namespace zumi
