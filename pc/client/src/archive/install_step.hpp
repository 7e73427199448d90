#pragma once
// The install step: check the downloaded archive's SHA-256, unpack it into a new temporary
// folder beside the game folder (".<slug>.unpacking-" and six random characters; leftovers of
// an earlier, interrupted install of the game are removed first), write the install marker
// there, and swap it into place.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/error.hpp"
#include "client/src/app/event_sink.hpp"

namespace zumi {

// The partial download: `folder`/<slug>.zip.part.
std::filesystem::path part_file_path(const std::filesystem::path& folder, std::string_view slug);

// Whether a new install may go to `game_folder`: success when nothing is there or an installed
// game (readable marker) is; "game_folder_conflict" for anything else (a foreign folder, a
// file, a link); "disk_error" when the path cannot be examined.
[[nodiscard]] std::expected<void, ErrorCode> check_install_folder(const std::filesystem::path& game_folder);

// Installs the partial download of `slug` in `folder` as `folder`/<slug>. Blocking and long:
// run it on the blocking pool. `expected_digest` is compared exactly; only 64 lower-case
// hexadecimal characters can match, so an archive without a usable digest is never installed.
// Emits "extract" after each created entry. Errors: "disk_error", "corrupted",
// "game_folder_conflict", "game_running" ("internal_error" if the hashing library fails).
// `part_digest` is the partial download's digest when the caller computed it while writing the
// file; the file is then not read a second time for it.
[[nodiscard]] std::expected<void, ErrorCode> install_archive(
    EventSink& events, const std::filesystem::path& folder, std::string_view slug,
    std::string_view expected_digest, std::string_view launch, std::string_view version,
    const std::optional<std::string>& part_digest = std::nullopt);

}  // namespace zumi
