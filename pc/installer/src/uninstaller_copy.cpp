#include "installer/src/uninstaller_copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "common/files/fd_io.hpp"
#include "installer/src/durable_file.hpp"
#include "installer/src/failure_text.hpp"

namespace zumi::installer {

namespace {

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::expected<void, std::error_code> copy_contents(int from, int to) {
    std::array<char, 65536> buffer;
    for (;;) {
        auto n = read_full(from, buffer);
        if (!n) return std::unexpected(n.error());
        if (*n == 0) return {};
        if (auto ok = write_all(to, std::string_view(buffer.data(), *n)); !ok) return ok;
    }
}

struct TemporaryFile {
    UniqueFd fd;
    std::filesystem::path path;
};

// A new executable file under a free name in the uninstaller's folder, for the copy in progress.
std::expected<TemporaryFile, std::error_code> create_temporary(
    const std::filesystem::path& uninstaller) {
    std::string pattern = uninstaller.string() + ".XXXXXX";
    UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd) return std::unexpected(last_system_error());
    TemporaryFile file{std::move(fd), std::filesystem::path(pattern)};
    if (::fchmod(file.fd.get(), program_file_mode) != 0) {
        const auto error = last_system_error();
        ::unlink(file.path.c_str());
        return std::unexpected(error);
    }
    return file;
}

std::expected<void, std::error_code> copy_through(const std::filesystem::path& own_program,
                                                  TemporaryFile& copy,
                                                  const std::filesystem::path& uninstaller) {
    UniqueFd source(::open(own_program.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source) return std::unexpected(last_system_error());
    if (auto ok = copy_contents(source.get(), copy.fd.get()); !ok) return ok;
    if (auto ok = flush_and_close(copy.fd); !ok) return ok;
    return rename_durably(copy.path, uninstaller);
}

}  // namespace

std::expected<void, std::string> copy_uninstaller(const std::filesystem::path& own_program,
                                                  const std::filesystem::path& uninstaller) {
    if (same_file(own_program, uninstaller)) return {};
    auto temporary = create_temporary(uninstaller);
    if (!temporary) return std::unexpected(fill(uninstaller_copy_failure, temporary.error()));
    auto copied = copy_through(own_program, *temporary, uninstaller);
    if (!copied) {
        ::unlink(temporary->path.c_str());
        return std::unexpected(fill(uninstaller_copy_failure, copied.error()));
    }
    return {};
}

}  // namespace zumi::installer
