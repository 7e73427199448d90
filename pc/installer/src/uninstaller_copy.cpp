#include "installer/src/uninstaller_copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "common/files/fd_io.hpp"
#include "installer/src/durable_file.hpp"
#include "installer/src/failure_text.hpp"

namespace zumi::installer {

namespace {

// The file of a copy in progress: "." + the uninstaller's name + ".zumi-copy-" + mkostemp's six
// letters or digits. Nobody names a file of their own so: removing what an interrupted copy left
// never takes a user's "uninstall.exe.backup" with it.
constexpr std::string_view temporary_marker = ".zumi-copy-";
constexpr std::string_view random_template = "XXXXXX";

std::string temporary_prefix(std::string_view uninstaller_name) {
    return "." + std::string(uninstaller_name) + std::string(temporary_marker);
}

// The program runs as the uninstaller itself: both paths reach one file, the uninstaller's
// without following a link in its last component (a link to the installer is no copy of it).
bool runs_as(const std::filesystem::path& own_program, const std::filesystem::path& uninstaller) {
    struct stat program {}, target {};
    if (::stat(own_program.c_str(), &program) != 0 || ::lstat(uninstaller.c_str(), &target) != 0) {
        return false;
    }
    return program.st_dev == target.st_dev && program.st_ino == target.st_ino;
}

bool is_temporary_name(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + random_template.size() || !name.starts_with(prefix)) {
        return false;
    }
    return std::ranges::all_of(name.substr(prefix.size()),
                               [](unsigned char c) { return std::isalnum(c) != 0; });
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
    const std::string name =
        temporary_prefix(uninstaller.filename().string()) + std::string(random_template);
    std::string pattern = (uninstaller.parent_path() / name).string();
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

void remove_uninstaller_leftovers(const std::filesystem::path& uninstaller) {
    const std::string prefix = temporary_prefix(uninstaller.filename().string());
    std::error_code error;
    for (std::filesystem::directory_iterator it(uninstaller.parent_path(), error), end;
         !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (is_temporary_name(it->path().filename().native(), prefix) &&
            it->symlink_status(kind).type() == std::filesystem::file_type::regular) {
            ::unlink(it->path().c_str());
        }
    }
}

std::expected<void, std::string> copy_uninstaller(const std::filesystem::path& own_program,
                                                  const std::filesystem::path& uninstaller) {
    if (runs_as(own_program, uninstaller)) return {};
    remove_uninstaller_leftovers(uninstaller);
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
