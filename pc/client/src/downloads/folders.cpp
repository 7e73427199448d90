/*
 * Keeps the ordered list of installation folders in a JSON settings file in the roaming folder and
 * answers the page's folder commands from it. Paths are compared by their "/" components, never by
 * resolving them on disk. Loading validates the file and appends the default folder when it is
 * absent, so the list is never empty. Saving reloads, moves the chosen folder to the front and
 * writes the whole list again. Choosing checks the picked folder first, then saves under
 * folders_lock.
 */
#include "client/src/downloads/folders.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "client/config/app_identity.hpp"
#include "client/src/archive/manifest.hpp"
#include "common/files/atomic_write.hpp"
#include "common/files/text_file.hpp"
#include "common/files/utf8.hpp"
#include "common/json/record.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;


// Serialises the read-modify-write of the settings file by concurrent choices.
std::mutex folders_lock;

// The views point into `path`, which must outlive them. The loop runs while start <= size so that
// the last part is examined too; for example "/a//b/./" yields "", "a", "", "b", ".", "" and keeps
// {"a","b"}, and "" yields {}.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Only ENOENT or ENOTDIR count as missing; any other stat failure, such as EACCES, falls through
// to reading the file, which then reports the error instead of treating it as an empty list.
bool is_missing(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// stat follows symbolic links, so a link to a directory counts as one.
bool is_existing_directory(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The first of the folder and its ancestors that exists as a directory.
std::optional<fs::path> deepest_existing(fs::path folder) {
    // Ends at a path with no relative part, such as "/" or "": "/a/b" is tried, then "/a", then
    // "/".
    for (;;) {
        if (is_existing_directory(folder)) return folder;
        if (!folder.has_relative_path()) return std::nullopt;
        folder = folder.parent_path();
    }
}

// True when this folder or any ancestor holds the manifest as a regular file; filesystem errors
// count as not found.
bool inside_game(fs::path folder) {
    for (;;) {
        std::error_code ec;
        if (fs::is_regular_file(folder / kManifestFileName, ec)) return true;
        if (!folder.has_relative_path()) return false;
        folder = folder.parent_path();
    }
}

// Creates a uniquely named file in the folder and deletes it again.
bool can_write_in(const fs::path& folder) {
    // mkstemp replaces the six X characters in place, which is why the buffer must be writable.
    std::string pattern = (folder / ".zumi-probe-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::close(fd);
    // The probe counts as writable only when the file can also be removed.
    return ::unlink(pattern.c_str()) == 0;
}

std::string folder_list_json(const FolderList& folders) {
    return json::write(folders);
}

}  // namespace

bool is_absolute_path(std::string_view path) {
    // "" and "a/b" are relative.
    return path.starts_with('/');
}

bool same_folder(std::string_view a, std::string_view b) {
    // "/a/b/" and "/a//b" match, "a/b" and "/a/b" do not, and ".." is not resolved, so "/a/../b"
    // differs from "/b".
    return is_absolute_path(a) == is_absolute_path(b) && components(a) == components(b);
}

std::expected<fs::path, ErrorCode> folders_settings_path(const Environment& env) {
    const auto folder = roaming_data_dir(kApplicationIdentifier, env);
    if (!folder) return std::unexpected(Error::folder_settings_error);
    return *folder / kFoldersFileName;
}

fs::path default_games_root(const Environment& env) {
    auto base = local_app_data_folder(env);
    if (!base) base = temp_folder(env);
    // Falls back from the local application-data folder, to the environment's temporary folder, to
    // the process's temporary directory.
    if (!base) base = fs::temp_directory_path();
    return *base / "Zumi Store" / "Games";
}

std::expected<FolderList, ErrorCode> load_install_folders(const fs::path& settings_path,
                                                            const std::string& default_folder) {
    FolderList folders;
    // A missing file gives an empty list, which then holds only the default.
    if (!is_missing(settings_path)) {
        const auto text = read_file_bytes(settings_path, kFoldersFileMaxBytes);
        if (!text) return std::unexpected(Error::folder_settings_error);
        auto read = json::read<FolderList>(*text);
        if (!read) return std::unexpected(Error::folder_settings_error);
        folders = std::move(*read);
    }
    // A single relative entry rejects the whole file rather than being dropped.
    for (const std::string& folder : folders) {
        if (!is_absolute_path(folder)) return std::unexpected(Error::folder_settings_error);
    }
    const bool has_default = std::ranges::any_of(
        folders, [&](const std::string& folder) { return same_folder(folder, default_folder); });
    // Appended last, so the default is the current folder only when the file is empty or missing.
    if (!has_default) folders.push_back(default_folder);
    return folders;
}

std::expected<void, ErrorCode> save_install_folders(const fs::path& settings_path,
                                                      const std::string& default_folder,
                                                      const std::string& chosen) {
    // Loading first keeps the existing entries and writes the default into the file as well.
    auto folders = load_install_folders(settings_path, default_folder);
    if (!folders) return std::unexpected(folders.error());
    // For example, ["/x","/d"] with chosen "/d/" becomes ["/d/","/x"]: the chosen spelling is
    // kept.
    std::erase_if(*folders, [&](const std::string& folder) { return same_folder(folder, chosen); });
    folders->insert(folders->begin(), chosen);
    if (!std::ranges::all_of(*folders, is_valid_utf8)) return std::unexpected(Error::folder_settings_error);
    const std::string text = folder_list_json(*folders);
    // A file that its own reader would refuse would lock every game command out.
    if (text.size() > kFoldersFileMaxBytes) return std::unexpected(Error::folder_settings_error);
    if (!persist_settings_file(settings_path, text)) {
        return std::unexpected(Error::folder_settings_error);
    }
    return {};
}

std::expected<FolderList, ErrorCode> install_folders(const Environment& env) {
    const auto settings_path = folders_settings_path(env);
    if (!settings_path) return std::unexpected(settings_path.error());
    return load_install_folders(*settings_path, default_games_root(env).string());
}

std::expected<std::string, ErrorCode> installation_folder(const Environment& env) {
    auto folders = install_folders(env);
    if (!folders) return std::unexpected(folders.error());
    // front() is safe because loading always leaves at least the default.
    return std::move(folders->front());
}

std::expected<std::optional<std::string>, ErrorCode> choose_installation_folder(
    shell::FolderPicker& picker, const shell::PostToMain& post_to_main, std::string_view title,
    const Environment& env) {
    const auto current = installation_folder(env);
    if (!current) return std::unexpected(current.error());

    // The current folder may not exist yet, since the default is never created, so the picker
    // opens at its deepest existing ancestor.
    const auto start = deepest_existing(*current);
    auto picked = shell::wait_for_folder(
        picker, post_to_main,
        {.title = std::string(title),
         .start_folder = start ? std::optional(start->string()) : std::nullopt});
    // An empty result means the picker was closed, which is not an error.
    if (!picked) return std::nullopt;
    if (!is_absolute_path(*picked) || !is_existing_directory(*picked)) return std::unexpected(Error::folder_unwritable);
    if (inside_game(*picked)) return std::unexpected(Error::folder_inside_game);
    if (!can_write_in(*picked)) return std::unexpected(Error::folder_unwritable);

    // The lock is taken only after the picker closes, so a long dialog does not hold up other
    // writers; it covers the whole reload and write.
    const std::lock_guard lock(folders_lock);
    const auto settings_path = folders_settings_path(env);
    if (!settings_path) return std::unexpected(settings_path.error());
    if (auto saved =
            save_install_folders(*settings_path, default_games_root(env).string(), *picked);
        !saved) {
        return std::unexpected(saved.error());
    }
    // The path is returned and saved exactly as the picker gave it.
    return picked;
}

std::optional<InstalledGame> find_installed_folder(const FolderList& folders,
                                                   std::string_view slug) {
    for (const std::string& folder : folders) {
        // `slug` is joined as a path component unchanged.
        if (auto manifest = read_manifest(std::filesystem::path(folder) / slug)) {
            return InstalledGame{folder, std::move(*manifest)};
        }
    }
    return std::nullopt;
}

}  // namespace zumi
