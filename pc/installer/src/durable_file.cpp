/*
 * Wraps the POSIX calls behind the durable-write steps and returns errno as an error code.
 * open_retrying repeats an open that a signal interrupted. flush_and_close releases the descriptor
 * even when fsync fails. rename_durably syncs the folder of the new name after renaming, so the
 * rename itself is kept.
 */
#include "installer/src/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/files/fd_io.hpp"

namespace zumi::installer {

namespace {

int open_retrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

std::expected<UniqueFd, std::error_code> open_program_file(const std::filesystem::path& path) {
    // O_TRUNC empties a leftover file, and O_NOFOLLOW makes the open fail when the last path
    // component is a symbolic link.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    UniqueFd file(open_retrying(path.c_str(), flags, program_file_mode));
    if (!file) return std::unexpected(last_system_error());
    // A file left by an earlier attempt keeps its old mode, and the umask trims a new one.
    if (::fchmod(file.get(), program_file_mode) != 0) return std::unexpected(last_system_error());
    return file;
}

std::expected<void, std::error_code> flush_and_close(UniqueFd& file) {
    if (::fsync(file.get()) != 0) {
        // The error is read before the reset because closing the descriptor could change errno.
        const auto error = last_system_error();
        file.reset();
        return std::unexpected(error);
    }
    if (!file.close()) return std::unexpected(last_system_error());
    return {};
}

std::expected<void, std::error_code> rename_durably(const std::filesystem::path& from,
                                                    const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(last_system_error());
    // A bare file name has an empty parent, so its folder is the current one.
    const auto folder = to.parent_path().empty() ? std::filesystem::path(".") : to.parent_path();
    UniqueFd dir(open_retrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return std::unexpected(last_system_error());
    if (::fsync(dir.get()) != 0) return std::unexpected(last_system_error());
    return {};
}

}  // namespace zumi::installer
