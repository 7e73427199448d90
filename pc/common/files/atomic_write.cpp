/*
 * Writes a file by way of a temporary sibling: the folder is prepared (by write_file_atomically
 * only), a randomly named file is created exclusively, filled and flushed, the target is checked
 * for read-only, the file is renamed over it, and the folder is synced. Errors are errno values in
 * the generic category or std::errc codes. Any failure after the temporary file exists unlinks it.
 */
#include "common/files/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/bytes/hex.hpp"
#include "common/bytes/random_bytes.hpp"
#include "common/files/fd_io.hpp"
#include "common/files/unique_fd.hpp"

namespace zumi {
namespace fs = std::filesystem;

namespace {

std::unexpected<std::error_code> last_error() {
    return std::unexpected(last_system_error());
}

std::unexpected<std::error_code> error(std::errc code) {
    return std::unexpected(std::make_error_code(code));
}

// The target's folder, created when missing; a secrets folder is made private.
std::expected<void, std::error_code> prepare_folder(const fs::path& folder, FileAccess access) {
    std::error_code ec;
    // Ordinary folders are created with default permissions and not changed afterwards.
    if (access == FileAccess::ordinary) {
        fs::create_directories(folder, ec);
        if (ec) return std::unexpected(ec);
        return {};
    }
    // Only the ancestors go through create_directories; the last folder is made below with mode
    // 0700. The comparison skips a root path, whose parent is itself.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        fs::create_directories(folder.parent_path(), ec);
        if (ec) return std::unexpected(ec);
    }
    // EEXIST is accepted so an existing folder is reused; stat then confirms that it is a folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return last_error();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return last_error();
    if (!S_ISDIR(info.st_mode)) return error(std::errc::not_a_directory);
    // A folder with any group or other bit, such as 0755, is narrowed to 0700.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return last_error();
    return {};
}

struct TempFile {
    UniqueFd fd;
    fs::path path;
};

// A new, uniquely named file next to the target, created exclusively.
std::expected<TempFile, std::error_code> create_temp_file(const fs::path& target,
                                                          FileAccess access) {
    const mode_t mode = access == FileAccess::owner_only ? 0600 : 0666;
    // Each attempt draws 8 random bytes, 16 hex digits, giving ".close-to-tray.json.tmp-<16 hex
    // digits>"; only a name clash (EEXIST) tries again, and after 100 clashes the result is
    // file_exists.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto suffix = random_bytes(8);
        if (!suffix) return std::unexpected(suffix.error());
        fs::path path = target;
        path.replace_filename("." + target.filename().string() + ".tmp-" + to_hex(*suffix));
        // O_EXCL never reuses an existing file and O_NOFOLLOW refuses a link in its place; the
        // mode is then reduced by the umask.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) return TempFile{UniqueFd(fd), std::move(path)};
        if (errno != EEXIST) return last_error();
    }
    return error(std::errc::file_exists);
}

// Mirrors the read-only attribute of other systems: a file nobody may write is not replaced.
std::expected<void, std::error_code> check_replaceable(const fs::path& target) {
    struct stat info {};
    // lstat judges a link as itself; a missing target is fine, since the rename creates it.
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        return last_error();
    }
    // Only regular files are checked; a folder passes here and the rename then fails.
    if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) {
        return error(std::errc::permission_denied);
    }
    return {};
}

std::expected<void, std::error_code> fill_and_replace(TempFile& temp, const fs::path& target,
                                                      std::string_view contents) {
    if (auto written = write_all(temp.fd.get(), contents); !written) return written;
    // Flushed and closed before the rename so the new name never points at partly written data;
    // the close result is checked as well.
    if (::fsync(temp.fd.get()) != 0) return last_error();
    if (!temp.fd.close()) return last_error();
    // Checked after writing, so a refusal leaves a temporary file for the caller to remove.
    if (auto replaceable = check_replaceable(target); !replaceable) return replaceable;
    if (::rename(temp.path.c_str(), target.c_str()) != 0) return last_error();
    return {};
}

// Makes the rename itself durable; the target is already in place, so a failure changes nothing.
void sync_folder(const fs::path& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

}  // namespace

std::expected<void, std::error_code> write_file_atomically(const fs::path& target,
                                                           std::string_view contents,
                                                           FileAccess access) {
    const fs::path folder = target.parent_path();
    // e.g. "download-limit.json" has no parent folder and gives invalid_argument; so does a path
    // without a file name.
    if (folder.empty() || !target.has_filename()) return error(std::errc::invalid_argument);
    if (auto prepared = prepare_folder(folder, access); !prepared) return prepared;
    return replace_file_atomically(target, contents, access);
}

std::expected<void, std::error_code> replace_file_atomically(const fs::path& target,
                                                             std::string_view contents,
                                                             FileAccess access) {
    const fs::path folder = target.parent_path();
    if (folder.empty() || !target.has_filename()) return error(std::errc::invalid_argument);
    auto temp = create_temp_file(target, access);
    if (!temp) return std::unexpected(temp.error());
    auto result = fill_and_replace(*temp, target, contents);
    if (!result) {
        // Closes the descriptor if fill_and_replace has not already, then removes the temporary
        // file.
        temp->fd.reset();
        ::unlink(temp->path.c_str());
        return result;
    }
    // Run only after success; its own failure is ignored.
    sync_folder(folder);
    return {};
}

std::expected<void, std::error_code> persist_settings_file(const std::optional<fs::path>& path,
                                                           std::string_view contents) {
    // No path gives no_such_file_or_directory; the file is written with ordinary access.
    if (!path) return error(std::errc::no_such_file_or_directory);
    return write_file_atomically(*path, contents);
}

}  // namespace zumi
