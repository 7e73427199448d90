#pragma once
// Installation folders: the ordered list in "game-folders.json" (most recently chosen first,
// the default folder always in it), the default folder, and the two page commands.
//
// Paths follow this platform's rules: absolute paths start with "/", "/" separates components.
// Two paths are the same folder when their components are equal one by one, repeated and
// trailing separators and "." components aside; nothing else is normalised.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/error.hpp"
#include "client/src/archive/manifest.hpp"
#include "common/files/known_folders.hpp"
#include "shell/facilities/folder_picker.hpp"

namespace zumi {

inline constexpr std::string_view kFoldersFileName = "game-folders.json";
// The list has no size limit in use: this bound, tens of thousands of folders, only keeps a
// hostile file from being read whole by every game command. A longer file is refused like an
// unreadable one, and a choice that would make the list longer is refused rather than written.
inline constexpr std::size_t kFoldersFileMaxBytes = 4 * 1024 * 1024;

using FolderList = std::vector<std::string>;

bool is_absolute_path(std::string_view path);
bool same_folder(std::string_view a, std::string_view b);

// "game-folders.json" in the application's roaming folder; "folder_settings_error" when that
// folder cannot be resolved.
[[nodiscard]] std::expected<std::filesystem::path, ErrorCode> folders_settings_path(
    const Environment& env = process_environment);

// "Zumi Store/Games" under the local application-data folder, or under the temporary folder
// when that cannot be resolved. Nothing is created.
std::filesystem::path default_games_root(const Environment& env = process_environment);

// The list in the settings file (none when it is missing) with the default folder appended
// when no entry is that folder. A file that cannot be read (a folder, a FIFO, a device, or more
// than kFoldersFileMaxBytes included), is not a JSON array of strings, or names a relative path
// gives "folder_settings_error"; loading never rewrites the file.
[[nodiscard]] std::expected<FolderList, ErrorCode> load_install_folders(
    const std::filesystem::path& settings_path, const std::string& default_folder);

// Moves `chosen` to the front of the list (dropping every entry that is the same folder) and
// writes the file atomically; "folder_settings_error" on any failure (a list that would not fit
// kFoldersFileMaxBytes included), the old file then stays.
[[nodiscard]] std::expected<void, ErrorCode> save_install_folders(const std::filesystem::path& settings_path,
                                                      const std::string& default_folder,
                                                      const std::string& chosen);

// The list, as every command that searches installed games gets it. Takes no lock.
[[nodiscard]] std::expected<FolderList, ErrorCode> install_folders(
    const Environment& env = process_environment);

// Command: the current installation folder (the list's first entry).
[[nodiscard]] std::expected<std::string, ErrorCode> installation_folder(
    const Environment& env = process_environment);

// Command: lets the user pick a new current folder with the shell's picker (attached to the
// calling window), shown through `post_to_main`. Gives the picked path as the picker gave it,
// nothing when the picker was closed without a choice, or "folder_unwritable",
// "folder_inside_game", "folder_settings_error". Blocks until the picker closes: run it as a
// task, never on the main thread.
[[nodiscard]] std::expected<std::optional<std::string>, ErrorCode> choose_installation_folder(
    shell::FolderPicker& picker, const shell::PostToMain& post_to_main, std::string_view title,
    const Environment& env = process_environment);

// Where an installed game lies: the first installation folder, in list order, whose folder for
// `slug` holds a readable install marker, with that marker; nothing when the game is installed
// nowhere.
struct InstalledGame {
    std::filesystem::path installation_folder;
    Manifest manifest;
};
std::optional<InstalledGame> find_installed_folder(const FolderList& folders,
                                                   std::string_view slug);

}  // namespace zumi
