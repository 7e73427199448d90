#include "common/files/text_file.hpp"

#include <fcntl.h>

#include "common/files/fd_io.hpp"
#include "common/files/unique_fd.hpp"
#include "common/files/utf8.hpp"

namespace zumi {

std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return std::unexpected(last_system_error());
    return read_to_end(fd.get());  // a folder fails here: EISDIR
}

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
    auto contents = read_file(path);
    if (!contents) return std::nullopt;
    return std::move(*contents);
}

std::optional<std::string> read_utf8_file(const std::filesystem::path& path) {
    auto contents = read_file_bytes(path);
    if (!contents || !is_valid_utf8(*contents)) return std::nullopt;
    return contents;
}

}  // namespace zumi
