#include "client/src/archive/archive_extract.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include "client/src/archive/entry_path.hpp"
#include "client/src/archive/zip_reader.hpp"
#include "common/files/fd_io.hpp"
#include "common/files/unique_fd.hpp"

namespace zumi {
namespace {

using zip::ZipError;

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kCreateFile = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;

std::unexpected<ExtractFailure> disk_error() {
    return std::unexpected(ExtractFailure::disk_error);
}

// Opens folders below a root folder, creating them as needed. Entries of one folder usually
// follow each other, so the last folder opened is kept for the next entry.
class FolderOpener {
  public:
    explicit FolderOpener(int root) : root_(root) {}

    // The folder made of `components` below the root, or -1 when it cannot be created or
    // opened (a link, or a file, stands in its way).
    int open(std::span<const std::string> components) {
        if (components.empty()) return root_;
        if (last_ && std::equal(components.begin(), components.end(), last_path_.begin(),
                                last_path_.end())) {
            return last_.get();
        }
        last_.reset();
        last_path_.clear();
        UniqueFd current;
        for (const std::string& name : components) {
            const int parent = current ? current.get() : root_;
            if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
            UniqueFd next(::openat(parent, name.c_str(), kOpenFolder));
            if (!next) return -1;
            current = std::move(next);
        }
        last_ = std::move(current);
        last_path_.assign(components.begin(), components.end());
        return last_.get();
    }

  private:
    int root_;
    UniqueFd last_;
    std::vector<std::string> last_path_;
};

// Permission bits of a created file: read and write for whoever the process's mask allows,
// execute bits only as a regular file's entry asks (link entries get none).
mode_t file_mode(std::uint32_t unix_mode) {
    const std::uint32_t type = unix_mode & S_IFMT;
    const bool regular = type == 0 || type == S_IFREG;
    return static_cast<mode_t>(0666 | (regular ? unix_mode & 0111 : 0));
}

std::expected<void, ExtractFailure> copy_entry(zip::ZipEntryReader& reader, int file) {
    std::array<unsigned char, kExtractBufferSize> buffer;
    for (;;) {
        std::size_t got = 0;
        const ZipError error = reader.read(buffer, got);
        if (error == ZipError::too_long) return std::unexpected(ExtractFailure::corrupted);
        if (error != ZipError::none) return disk_error();
        if (got == 0) return {};
        if (!write_all(file, std::string_view(reinterpret_cast<const char*>(buffer.data()), got))) {
            return disk_error();
        }
    }
}

}  // namespace

std::expected<void, ExtractFailure> extract_archive(int archive_fd,
                                                    const std::filesystem::path& target,
                                                    const EntryDone& on_entry) {
    const UniqueFd root(::open(target.c_str(), kOpenFolder));
    if (!root) return disk_error();
    zip::ZipArchive archive;
    if (archive.open(archive_fd) != ZipError::none) {
        return std::unexpected(ExtractFailure::corrupted);
    }
    const auto& entries = archive.entries();
    zip::ZipEntryReader reader;
    FolderOpener folders(root.get());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (reader.open(archive, index) != ZipError::none) {
            return std::unexpected(ExtractFailure::corrupted);
        }
        const zip::ZipEntry& entry = entries[index];
        const auto components = safe_entry_components(entry.name);
        if (!components) continue;

        if (names_folder(entry.name)) {
            if (folders.open(*components) < 0) return disk_error();
        } else {
            if (components->empty()) return disk_error();
            const int parent = folders.open(std::span(*components).first(components->size() - 1));
            if (parent < 0) return disk_error();
            UniqueFd file(::openat(parent, components->back().c_str(), kCreateFile,
                                   file_mode(entry.unix_mode)));
            if (!file) return disk_error();
            if (auto copied = copy_entry(reader, file.get()); !copied) return copied;
            if (!file.close()) return disk_error();
        }
        on_entry(index + 1, entries.size());
    }
    return {};
}

}  // namespace zumi
