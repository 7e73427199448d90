#pragma once
// The page's commands that manage games on this computer: list what is installed, start or
// resume an install, pause or cancel it, uninstall.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/error.hpp"
#include "client/src/downloads/download_job.hpp"
#include "client/src/downloads/folders.hpp"
#include "common/files/known_folders.hpp"

namespace zumi {

// The first installation folder, in list order, that holds a partial download of `slug` (a
// regular file; links are not followed).
std::optional<std::filesystem::path> find_partial_download_folder(const FolderList& folders,
                                                                  std::string_view slug);

// Command: the installed games as a compact JSON array of {"slug","version"}; a slug installed
// in several folders is listed once, from the earliest folder with a readable marker.
[[nodiscard]] std::expected<std::string, ErrorCode> installed_games(
    const Environment& env = process_environment);

// Command: starts the download-and-install job of `slug` on the runtime of `context`, in the
// folder where the game is installed, else where its partial download lies, else the current
// folder. A job that already runs for the slug is only set back to run, whatever the other
// arguments say. A new job is refused before anything is fetched when a `sha256` that is not 64
// hexadecimal characters could never match the archive ("corrupted"), or when `version` and
// `launch` make an install marker too long to be read back ("disk_error").
[[nodiscard]] std::expected<void, ErrorCode> install_game(const DownloadContext& context, std::string_view slug,
                                              std::vector<std::string> urls, std::uint64_t size,
                                              std::string sha256, std::string launch,
                                              std::string version,
                                              const Environment& env = process_environment);

// Command: asks the job of `slug`, if any, to pause.
void pause_game(Jobs& jobs, std::string_view slug);

// Command: asks the job of `slug` to cancel; without a job, deletes the first partial download
// of the slug and emits "cancelled" itself.
[[nodiscard]] std::expected<void, ErrorCode> cancel_game(Jobs& jobs, EventSink& events, std::string_view slug,
                                             const Environment& env = process_environment);

// Command: removes the installed game (its first installed copy) and its partial download.
// "game_running" when the game folder cannot be removed.
[[nodiscard]] std::expected<void, ErrorCode> uninstall_game(std::string_view slug,
                                                const Environment& env = process_environment);

}  // namespace zumi
