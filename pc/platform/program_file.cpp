/*
 * Removes one program file after checking with lstat that it is no folder and, unless it is a
 * symbolic link, that no running program was started from it.
 */
#include "platform/program_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/running_programs.hpp"

namespace zumi::platform {

namespace {

std::unexpected<std::error_code> system_error(int code) {
    return std::unexpected(std::error_code(code, std::generic_category()));
}

}  // namespace

std::expected<void, std::error_code> remove_program_file(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return system_error(errno);
    if (S_ISDIR(info.st_mode)) return system_error(EISDIR);
    // A link is unlinked without that check, since only the link itself is removed.
    if (!S_ISLNK(info.st_mode) && holds_running_program(file)) return system_error(ETXTBSY);
    if (::unlink(file.c_str()) != 0) return system_error(errno);
    return {};
}

}  // namespace zumi::platform
