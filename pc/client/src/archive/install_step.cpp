/*
 * Installs a downloaded archive in order: check the part file's SHA-256, unpack into a fresh
 * temporary folder beside the game folder while extract progress is emitted, write the manifest
 * there, then rename the folder into place after removing the old install. The temporary folder's
 * destructor deletes it on every early return, and the part file is deleted after a mismatch or a
 * finished install.
 */
#include "client/src/archive/install_step.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "client/src/archive/archive_extract.hpp"
#include "common/files/file_digest.hpp"
#include "client/src/downloads/game_progress.hpp"
#include "client/src/archive/manifest.hpp"
#include "common/files/unique_fd.hpp"
#include "common/files/atomic_write.hpp"
#include "platform/running_programs.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;

// The start of the unpacking folders' names of a game: ".<slug>.unpacking-"; six random
// letters or digits follow. Slugs hold no dot, so one game's prefix never starts another's.
std::string unpacking_prefix(std::string_view slug) {
    // For the slug "abc" this gives ".abc.unpacking-", to which mkdtemp appends six characters.
    return "." + std::string(slug) + ".unpacking-";
}

// Removes unpacking folders of `slug` that an ended process (a kill, a power loss) left behind.
// Only one job per game runs at a time, so none of them is in use.
void remove_unpacking_leftovers(const fs::path& folder, std::string_view slug) {
    const std::string prefix = unpacking_prefix(slug);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The exact length, the prefix plus six, keeps other names that merely start with the
        // prefix.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        // Only real folders are removed; a link bearing such a name is left alone.
        if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// The unpacking folder of a game, inside the installation folder (so on the game folder's
// volume), removed with its contents unless released.
class TemporaryFolder {
  public:
    static std::optional<TemporaryFolder> create(const fs::path& parent, std::string_view slug) {
        // mkdtemp replaces the XXXXXX in place, so afterwards the pattern holds the created path.
        std::string pattern = (parent / (unpacking_prefix(slug) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
        return TemporaryFolder(fs::path(pattern));
    }
    TemporaryFolder(TemporaryFolder&& other) noexcept : path_(std::move(other.path_)) {
        // Clearing the source's path stops the moved-from object from deleting the folder.
        other.path_.clear();
    }
    TemporaryFolder& operator=(TemporaryFolder&&) = delete;
    ~TemporaryFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const { return path_; }
    void release() { path_.clear(); }

  private:
    explicit TemporaryFolder(fs::path path) : path_(std::move(path)) {}
    fs::path path_;
};

bool is_digest_text(std::string_view text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

fs::path part_file_path(const fs::path& folder, std::string_view slug) {
    return folder / (std::string(slug) + ".zip.part");
}

std::expected<void, ErrorCode> check_install_folder(const fs::path& game_folder) {
    struct stat info {};
    if (::lstat(game_folder.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        return std::unexpected(Error::disk_error);
    }
    if (!read_manifest(game_folder)) return std::unexpected(Error::game_folder_conflict);
    return {};
}

std::expected<void, ErrorCode> install_archive(EventSink& events, const fs::path& folder,
                                                 std::string_view slug,
                                                 std::string_view expected_digest,
                                                 std::string_view launch,
                                                 std::string_view version,
                                                 const std::optional<std::string>& part_digest) {
    const fs::path part = part_file_path(folder, slug);
    // A digest supplied by the caller spares a second read of the file; otherwise the part file is
    // hashed here.
    const auto digest = part_digest
                            ? std::expected<std::string, DigestFailure>(*part_digest)
                            : sha256_file_hex(part);
    if (!digest) {
        // Only a hashing-library failure maps to internal_error; open and read failures become
        // disk_error.
        return std::unexpected(digest.error() == DigestFailure::crypto ? Error::internal_error : Error::disk_error);
    }
    // An expected digest that is not 64 lower-case hex characters never matches, and the part file
    // is deleted as corrupt in either case.
    if (!is_digest_text(expected_digest) || *digest != expected_digest) {
        ::unlink(part.c_str());
        return std::unexpected(Error::corrupted);
    }

    // Leftovers are cleared before the new folder is made, so they cannot pile up after
    // interruptions.
    remove_unpacking_leftovers(folder, slug);
    auto unpacking = TemporaryFolder::create(folder, slug);
    if (!unpacking) return std::unexpected(Error::disk_error);
    const UniqueFd archive(::open(part.c_str(), O_RDONLY | O_CLOEXEC));
    if (!archive) return std::unexpected(Error::disk_error);
    const auto extracted = extract_archive(
        archive.get(), unpacking->path(), [&](std::uint64_t done, std::uint64_t total) {
            emit_game_progress(events, slug, ProgressPhase::extract, done, total, 0.0);
        });
    if (!extracted) {
        // corrupted is kept as is, and any other extract failure becomes disk_error.
        return std::unexpected(extracted.error() == ExtractFailure::corrupted ? Error::corrupted : Error::disk_error);
    }

    const Manifest manifest{.version = std::string(version), .launch = std::string(launch)};
    if (!write_file_atomically(unpacking->path() / kManifestFileName, manifest_to_json(manifest))) {
        return std::unexpected(Error::disk_error);
    }

    const fs::path game_folder = folder / slug;
    // The target is checked again just before the swap, so a foreign folder at that path is never
    // removed.
    if (auto checked = check_install_folder(game_folder); !checked) return checked;
    std::error_code ec;
    if (fs::exists(game_folder, ec)) {
        // Any failure to remove the old install is reported as game_running.
        if (!platform::remove_tree(game_folder)) return std::unexpected(Error::game_running);
    } else if (ec) {
        return std::unexpected(Error::disk_error);
    }
    // The temporary folder shares the parent folder, so rename moves it onto the now-free game
    // path without copying.
    if (::rename(unpacking->path().c_str(), game_folder.c_str()) != 0) return std::unexpected(Error::disk_error);
    // Released only after the rename, so the destructor does not delete the newly installed game.
    unpacking->release();
    ::unlink(part.c_str());
    return {};
}

}  // namespace zumi
